// Publishes a host class: properties, an indexed default property and an event.
//
// A C++ class becomes visible to scripts in three steps:
//  1. it derives from vx::TObject (here TComponent) and names itself with
//     VX_CLASS_EX, which can also point at the class's published properties;
//  2. AddClass registers it with a script object: every published property
//     becomes a member the script can read and write;
//  3. further members come from callbacks: AddProperty (computed properties),
//     AddDefaultProperty (an indexed property the script may leave out:
//     board['ann'] means board.Scores['ann']), AddMethod and AddConstructor,
//     and AddEvent for an event property that a script assigns a procedure to.
// Objects travel in scripts as handles; AddObject publishes one of the host's.
#include <cstdio>
#include <map>
#include <string>

#include <vexlang/vexlang.h>

using namespace vx;

// A score board: a title, scores by name, and an event after every change.
class TScoreBoard : public TComponent {
  VX_CLASS_EX(TScoreBoard, TComponent, &::vx::vxDefaultCreate<TScoreBoard>, &TScoreBoard::PublishedProperties)

public:
  explicit TScoreBoard(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

  static const TTypeInfo* PublishedProperties() {
    static const TTypeInfo info = TTypeInfo(StaticClass())
                                      .Text(u"Title", &TScoreBoard::Title, &TScoreBoard::SetTitle)
                                      .Event(u"OnChange", u"TNotifyEvent", &TScoreBoard::OnChange);
    return &info;
  }

  String Title() const { return FTitle; }
  void SetTitle(const String& v) { FTitle = v; }
  int Score(const String& Name) const {
    auto it = FScores.find(Name.toUtf8());
    return it == FScores.end() ? 0 : it->second;
  }
  void SetScore(const String& Name, int Value) {
    FScores[Name.toUtf8()] = Value;
    if (OnChange) OnChange(this);
  }
  int Total() const {
    int sum = 0;
    for (const auto& [name, score] : FScores) sum += score;
    return sum;
  }

  TNotifyEvent OnChange;

private:
  String FTitle;
  std::map<std::string, int> FScores;
};

// The adapter between OnChange and a script procedure "procedure X(Sender: TObject)":
// the engine makes one when a script assigns a procedure's name to the event.
class TNotifyAdapter : public TvxCustomEvent {
public:
  TNotifyAdapter(TObject* AObject, TvxCustomVariable* AHandler, TvxScript& AScript)
      : TvxCustomEvent(AObject, AHandler), FScript(AScript) {}

  TMethod GetMethod() override {
    TMethod m;
    m.Code = TNotifyEvent([this](TObject* Sender) {
      Variant args = Variant::CreateArray({{0, 0}});
      args.SetElement({0}, Variant(vxObjectToHandle(Sender)));
      FScript.CallFunction2(static_cast<TvxProcVariable*>(FHandler), args);
    });
    m.Data = this;
    return m;
  }

private:
  TvxScript& FScript;
};

int main() {
  vxSetShowMessageHandler([](const String& Text) { std::printf("%s\n", Text.toUtf8().c_str()); });
  TvxScript script;
  script.SetParent(vxGlobalUnit());

  // TComponent (registered by the classes library) is the ancestor: Name and Tag come with it.
  TvxClassVariable* cls = script.AddClass(TScoreBoard::StaticClass(), u"TComponent");
  cls->AddProperty(u"Total", u"Integer", [](TObject* Instance, const TClass*, const String&) {
    return Variant(static_cast<TScoreBoard*>(Instance)->Total());
  });  // no setter: read-only
  cls->AddDefaultProperty(u"Scores", u"String", u"Integer",
                          [](TObject* Instance, const TClass*, const String& Name, Variant& Params) -> Variant {
                            auto* board = static_cast<TScoreBoard*>(Instance);
                            const String who = Params.GetElement({0}).AsString();
                            if (Name == u"SCORES.GET") return Variant(board->Score(who));
                            // "SCORES.SET": the value assigned follows the index.
                            board->SetScore(who, Params.GetElement({1}).AsInteger());
                            return Variant::Null();
                          });
  cls->AddMethod(u"procedure Reset", [](TObject* Instance, const TClass*, const String&, Variant&) -> Variant {
    auto* board = static_cast<TScoreBoard*>(Instance);
    for (const char16_t* n : {u"ann", u"bob"}) board->SetScore(n, 0);
    return Variant::Null();
  });
  cls->AddEvent(u"OnChange", [&script](TObject* AObject, TvxCustomVariable* AHandler) {
    return new TNotifyAdapter(AObject, AHandler, script);
  });

  TScoreBoard board;
  board.SetName(u"Board");
  script.AddObject(u"Board", &board);

  script.Lines()->SetText(
      u"var changes: Integer;\n"
      u"procedure Changed(Sender: TObject);\n"
      u"begin\n"
      u"  changes := changes + 1;\n"
      u"end;\n"
      u"var b: TScoreBoard;\n"
      u"begin\n"
      u"  changes := 0;\n"
      u"  Board.Title := 'Finals';\n"
      u"  Board.OnChange := 'Changed';\n"
      u"  Board['ann'] := 3;\n"          // the default property
      u"  Board.Scores['bob'] := 4;\n"   // the same, named
      u"  Board['ann'] := Board['ann'] + 2;\n"
      u"  ShowMessage(Board.Title + ': ' + IntToStr(Board.Total) + ' after ' + IntToStr(changes) + ' changes');\n"
      u"  b := TScoreBoard.Create(nil);\n"  // scripts can make their own
      u"  b.Title := 'Heats';\n"
      u"  ShowMessage(b.Title + ' ' + b.ClassName + ' ' + IntToStr(b.Total));\n"
      u"  b.Free;\n"
      u"  Board.OnChange := nil;\n"
      u"  Board.Reset;\n"
      u"  ShowMessage('after reset: ' + IntToStr(Board.Total) + ', changes still ' + IntToStr(changes));\n"
      u"end.");
  if (!script.Compile()) {
    std::printf("%s: %s\n", script.ErrorPos().toUtf8().c_str(), script.ErrorMsg().toUtf8().c_str());
    return 1;
  }
  try {
    script.Execute();
  } catch (const Exception& e) {
    std::printf("%s: %s\n", script.ErrorPos().toUtf8().c_str(), e.Message().toUtf8().c_str());
    return 1;
  }
  // The host sees what the script did.
  std::printf("host reads: %s ann=%d bob=%d\n", board.Title().toUtf8().c_str(), board.Score(u"ann"),
              board.Score(u"bob"));
  return 0;
}
