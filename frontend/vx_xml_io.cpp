// XML documents on streams: the buffered tag reader, the element reader built
// on it, the writer, and the document that ties them to streams and files.
//
// Intermediate programs of large scripts are written and read back on every
// compile, so both directions are linear and allocation-light: the reader scans
// its 4096-byte block in place and shares the text of repeated element names;
// the writer appends into one byte buffer. Neither recurses: elements are read
// and written with an explicit stack, and reading stops with an error past
// vxXMLMaxDepth levels.
#include "frontend/vx_xml.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/vx_iconst.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_unicode.h"

namespace vx {

namespace {

[[noreturn]] void invalidFormat() { throw Exception(String(SInvalidFileFormat)); }

// Bytes to text: ASCII is copied unit by unit, anything else decoded as UTF-8.
String bytesToString(std::string_view b) {
  if (b.empty()) return String();
  if (std::all_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    String r(b.size(), u'\0');
    char16_t* d = r.mutableData();
    for (std::size_t i = 0; i < b.size(); ++i) d[i] = static_cast<unsigned char>(b[i]);
    return r;
  }
  return String::fromUtf8(b);
}

// Text to UTF-8 bytes, appended to out.
void appendUtf8(std::string& out, std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] < 0x80) out.push_back(static_cast<char>(s[i++]));
  if (i < s.size()) out += utf16ToUtf8(s.substr(i));
}

// True when the bytes of an end tag's name (after the "/") name the element.
bool closesElement(std::string_view bytes, const String& name) {
  if (bytes.size() == name.size()) {
    std::size_t i = 0;
    for (; i < bytes.size(); ++i) {
      char16_t a = static_cast<unsigned char>(bytes[i]), b = name[i];
      if (a >= 0x80 || b >= 0x80) break;
      if (a >= u'a' && a <= u'z') a = static_cast<char16_t>(a - 32);
      if (b >= u'a' && b <= u'z') b = static_cast<char16_t>(b - 32);
      if (a != b) return false;
    }
    if (i == bytes.size()) return true;
  }
  return AnsiSameText(String::fromUtf8(bytes).view(), name.view());
}

[[noreturn]] void tooDeep() { throw EStackOverflow(String(SXMLNestingTooDeep)); }

}  // namespace

// ---------------------------------------------------------------- reader

TvxXMLReader::TvxXMLReader(TStream* Stream) : FStream(Stream) {
  if (!Stream) throw EInvalidPointer(String(SInvalidPointer));
  FPosition = Stream->Position();
  FSize = Stream->Size();
}

bool TvxXMLReader::Refill() {
  if (FPosition >= FSize) return false;
  auto want = static_cast<std::int64_t>(std::min<std::int64_t>(FSize - FPosition, BufferSize));
  std::int64_t got = FStream->Read(FBuffer, want);
  if (got <= 0) {
    FSize = FPosition;  // the stream was shorter than it said
    return false;
  }
  FBufPos = 0;
  FBufEnd = static_cast<std::size_t>(got);
  return true;
}

void TvxXMLReader::Finish() { FStream->SetPosition(FPosition); }

String TvxXMLReader::MakeName(std::string_view Bytes) {
  // A handful of names make up nearly every element of a program, and a
  // grammar repeats its few hundred names: ASCII names are kept in a table
  // indexed by a hash of their bytes, the latest of each slot.
  std::uint32_t h = 2166136261u;
  bool ascii = true;
  for (const char c : Bytes) {
    const auto b = static_cast<unsigned char>(c);
    ascii = ascii && b < 0x80;
    h = (h ^ b) * 16777619u;
  }
  if (!ascii) return bytesToString(Bytes);
  String& slot = FNames[(h ^ (h >> 16)) & (NameSlots - 1)];
  if (slot.size() == Bytes.size()) {
    std::size_t i = 0;
    while (i < Bytes.size() && slot[i] == static_cast<unsigned char>(Bytes[i])) ++i;
    if (i == Bytes.size() && !Bytes.empty()) return slot;
  }
  slot = bytesToString(Bytes);
  return slot;
}

// The three states of the tag scanner: outside a tag (everything but "<" is
// skipped), inside a tag, and inside a comment (which «-->» ends).
void TvxXMLReader::ScanTag(std::string_view& Name, std::string_view& Text) {
  enum { Outside, InTag, InComment } state = Outside;
  int dashes = 0;
  FTag.clear();
  bool ended = false;
  while (!ended) {
    if (FBufPos == FBufEnd && !Refill()) break;
    const std::uint8_t* p = FBuffer + FBufPos;
    const std::uint8_t* end = FBuffer + FBufEnd;
    switch (state) {
      case Outside: {
        auto* lt = static_cast<const std::uint8_t*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
        if (!lt) {
          p = end;
          break;
        }
        p = lt + 1;
        state = InTag;
        break;
      }
      case InTag:
        // The first three bytes go one at a time: "!--" turns the tag into a comment.
        while (p < end && FTag.size() < 3) {
          std::uint8_t b = *p++;
          if (b == '>') { ended = true; break; }
          if (b == '<') invalidFormat();
          FTag.push_back(static_cast<char>(b));
          if (FTag.size() == 3 && FTag == "!--") {
            FTag.clear();
            state = InComment;
            dashes = 0;
            break;
          }
        }
        if (ended || state != InTag) break;
        {
          const std::uint8_t* q = p;
          while (q < end && *q != '>' && *q != '<') ++q;
          FTag.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(q - p));
          p = q;
          if (q < end) {
            if (*q == '<') invalidFormat();
            ++p;
            ended = true;
          }
        }
        break;
      case InComment:
        while (p < end) {
          std::uint8_t b = *p++;
          if (dashes == 2) {
            if (b == '>') {
              state = Outside;
              break;
            }
            dashes = 0;
          } else if (b == '-') {
            ++dashes;
          } else {
            dashes = 0;
          }
        }
        break;
    }
    FPosition += p - (FBuffer + FBufPos);
    FBufPos = static_cast<std::size_t>(p - FBuffer);
  }
  if (state == InTag && !ended) invalidFormat();
  FTagRead = ended;

  // One trailing blank goes; the first blank separates name and attributes.
  std::string_view tag(FTag);
  if (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
  std::size_t blank = tag.find(' ');
  Name = tag.substr(0, blank);
  Text = blank == std::string_view::npos ? std::string_view() : tag.substr(blank + 1);
}

void TvxXMLReader::ReadItem(String& Name, String& Text) {
  std::string_view name, text;
  ScanTag(name, text);
  Name = MakeName(name);
  Text = bytesToString(text);
}

// Reads elements in document order with an explicit stack of open elements.
// An element is appended to its parent only once it is complete, so after an
// error the root holds exactly the elements finished before it.
void TvxXMLReader::ReadDocument(TvxXMLItem* Root) {
  String name, text;
  ReadItem(name, text);
  if (!name.startsWith(u"?xml")) invalidFormat();

  // Reads one tag into item. An end tag (or the end of the stream) is Done and
  // leaves its name in lastName; an empty element ("<a/>", "<a x=\"1\"/>")
  // loses its "/" and is Complete; any other tag opens an element.
  // The top element must be a start tag, and every element name must be one
  // the writer can write and read back: not empty, without quotes, slashes,
  // angle brackets, "=" or "&".
  enum Outcome { Done, Complete, Open };
  std::string_view lastName;
  auto start = [&](TvxXMLItem* item, bool isRoot) -> Outcome {
    std::string_view n, t;
    ScanTag(n, t);
    if (!FTagRead) {  // the end of the stream
      if (isRoot) invalidFormat();
      lastName = std::string_view();
      return Done;
    }
    Outcome r = Open;
    if (!n.empty() && n[0] == '/') {
      if (isRoot) invalidFormat();
      lastName = n;
      return Done;
    }
    if (!n.empty() && n.back() == '/') {
      n.remove_suffix(1);
      r = Complete;
    } else if (!t.empty() && t.back() == '/') {
      t.remove_suffix(1);
      if (!t.empty() && t.back() == ' ') t.remove_suffix(1);  // as before a ">"
      r = Complete;
    }
    if (n.empty() || n.find_first_of("\"'/<>=&") != std::string_view::npos) invalidFormat();
    item->FName = MakeName(n);
    item->FText = bytesToString(t);
    return r;
  };

  if (start(Root, true) != Open) return;
  std::vector<TvxXMLItem*> open{Root};
  try {
    while (!open.empty()) {
      auto child = std::make_unique<TvxXMLItem>();
      Outcome r = start(child.get(), false);
      if (r == Done) {
        // The end of the stream closes every open element without complaint.
        TvxXMLItem* el = open.back();
        if (!lastName.empty() && !closesElement(lastName.substr(1), el->FName)) invalidFormat();
        if (open.size() > 1) {
          TvxXMLItem* parent = open[open.size() - 2];
          parent->FItems.push_back(el);
          el->FParent = parent;
        }
        open.pop_back();
        continue;
      }
      if (open.size() >= static_cast<std::size_t>(vxXMLMaxDepth)) tooDeep();
      if (r == Complete) {
        TvxXMLItem* parent = open.back();
        parent->FItems.push_back(child.get());
        child.release()->FParent = parent;
      } else {
        open.push_back(child.get());
        child.release();
      }
    }
  } catch (...) {
    // Open elements other than the root belong to no one yet.
    for (std::size_t i = open.size(); i-- > 1;) delete open[i];
    throw;
  }
}

// ---------------------------------------------------------------- writer

void TvxXMLWriter::EndLine() {
  if (FAutoIndent) FBuffer += "\r\n";
  if (FBuffer.size() > FlushSize) Flush();
}

void TvxXMLWriter::Flush() {
  if (FBuffer.empty()) return;
  FStream->WriteBuffer(FBuffer.data(), static_cast<std::int64_t>(FBuffer.size()));
  FBuffer.clear();
}

void TvxXMLWriter::WriteHeader() {
  FBuffer += "<?xml version=\"1.0\"?>";
  EndLine();
}

void TvxXMLWriter::WriteTag(const TvxXMLItem* Item, std::size_t Level) {
  if (FAutoIndent) FBuffer.append(Level, ' ');
  FBuffer += '<';
  appendUtf8(FBuffer, Item->Name().view());
  // The reader takes the text after the first blank and drops one blank at
  // the end of a tag: the separating blank is always written (a text that
  // starts with blanks keeps them) and a text that ends with blanks (or is
  // only blanks) gets one more.
  if (Item->FPosAt == TvxXMLItem::kNumbers) {
    // The text its numbers stand for, written without making it.
    auto number = [this](std::int32_t v) { FBuffer += std::to_string(v); };
    FBuffer += ' ';
    if (Item->FPos1At & TvxXMLItem::kValue) {
      FBuffer += "text=\"";
      appendUtf8(FBuffer, StrToXML(Item->FText).view());
      FBuffer += "\" ";
    } else if (!Item->FText.empty()) {
      appendUtf8(FBuffer, Item->FText.view());
      FBuffer += ' ';
    }
    FBuffer += "pos=\"";
    number(Item->FLine);
    FBuffer += ':';
    number(Item->FColumn);
    FBuffer += '"';
    if (Item->FPos1At & TvxXMLItem::kHas1) {
      FBuffer += " pos1=\"";
      number(Item->FExtra.Pos1.Line);
      FBuffer += ':';
      number(Item->FExtra.Pos1.Column);
      FBuffer += '"';
    }
    FBuffer += Item->Count() > 0 ? ">" : "/>";
    EndLine();
    return;
  }
  const String& text = Item->Text();
  if (!text.empty()) {
    FBuffer += ' ';
    appendUtf8(FBuffer, text.view());
    if (text[text.size() - 1] == u' ') FBuffer += ' ';
  }
  FBuffer += Item->Count() > 0 ? ">" : "/>";
  EndLine();
}

void TvxXMLWriter::WriteEndTag(const TvxXMLItem* Item, std::size_t Level) {
  if (FAutoIndent) FBuffer.append(Level, ' ');
  FBuffer += "</";
  appendUtf8(FBuffer, Item->Name().view());
  FBuffer += '>';
  EndLine();
}

// Children are indented two blanks deeper than their parent.
void TvxXMLWriter::WriteRoot(const TvxXMLItem* Root) {
  struct Frame {
    const TvxXMLItem* item;
    std::size_t next;
  };
  std::vector<Frame> open;
  WriteTag(Root, 0);
  if (Root->Count() > 0) open.push_back({Root, 0});
  while (!open.empty()) {
    Frame& f = open.back();
    const std::size_t level = FAutoIndent ? 2 * (open.size() - 1) : 0;
    if (f.next < f.item->Children().size()) {
      const TvxXMLItem* child = f.item->Children()[f.next++];
      WriteTag(child, FAutoIndent ? level + 2 : 0);
      if (child->Count() > 0) open.push_back({child, 0});
    } else {
      WriteEndTag(f.item, level);
      open.pop_back();
    }
  }
}

// ---------------------------------------------------------------- document

// A document's root tells its document when it goes (the document makes a new
// one when asked next); other elements need no room for that.
class TvxXMLDocumentRoot final : public TvxXMLItem {
public:
  explicit TvxXMLDocumentRoot(TvxXMLDocument* Document) noexcept : FDocument(Document) {}
  ~TvxXMLDocumentRoot() override {
    if (FDocument) FDocument->FRoot = nullptr;
  }
  TvxXMLDocument* FDocument;
};

TvxXMLDocument::TvxXMLDocument() { FRoot = new TvxXMLDocumentRoot(this); }

TvxXMLDocument::~TvxXMLDocument() {
  if (FRoot) {
    FRoot->FDocument = nullptr;
    delete FRoot;
  }
}

TvxXMLItem* TvxXMLDocument::Root() {
  if (!FRoot) FRoot = new TvxXMLDocumentRoot(this);
  return FRoot;
}

void TvxXMLDocument::Clear() { Root()->Clear(); }

void TvxXMLDocument::LoadFromStream(TStream* Stream) {
  TvxXMLReader reader(Stream);
  TvxXMLItem* root = Root();
  root->Clear();
  try {
    reader.ReadDocument(root);
  } catch (...) {
    try {
      reader.Finish();
    } catch (...) {
    }
    throw;
  }
  reader.Finish();
}

void TvxXMLDocument::SaveToStream(TStream* Stream) {
  if (!Stream) throw EInvalidPointer(String(SInvalidPointer));
  TvxXMLWriter writer(Stream, FAutoIndent);
  writer.WriteHeader();
  writer.WriteRoot(Root());
  writer.Flush();
}

void TvxXMLDocument::LoadFromFile(const String& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

void TvxXMLDocument::SaveToFile(const String& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(&file);
}

}  // namespace vx
