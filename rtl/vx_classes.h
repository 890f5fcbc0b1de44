// vx_classes: the platform's persistent objects and text lists.
//
// TStrings is a list of texts, each with an attached object; TStringList keeps
// them in a vector and can keep them sorted. The attached objects are not owned
// (unless OwnsObjects is set) and a script may free one while the list still
// refers to it: an entry remembers the object's handle, and an entry whose
// object is gone reads as nil, so no freed object is ever touched. The script object uses a string list
// for its source lines and include path; the classes library shows both classes
// to scripts. Comparisons ignore case (locale-aware) unless CaseSensitive is set.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "rtl/vx_object.h"
#include "rtl/vx_string.h"

namespace vx {

class TStream;

class TPersistent : public TObject {
  VX_CLASS_EX(TPersistent, TObject, &::vx::vxDefaultCreate<TPersistent>, nullptr)

public:
  // Copies the contents of Source; the base raises a conversion error naming both classes.
  virtual void Assign(TPersistent* Source);
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent {
  VX_CLASS(TStrings, TPersistent)

public:
  virtual int Count() const = 0;
  virtual String Get(int Index) const = 0;
  virtual void Put(int Index, const String& S);
  virtual TObject* GetObject(int Index) const;
  virtual void PutObject(int Index, TObject* AObject);
  virtual void Insert(int Index, const String& S) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;

  String Strings(int Index) const { return Get(Index); }
  String operator[](int Index) const { return Get(Index); }
  TObject* Objects(int Index) const { return GetObject(Index); }

  virtual int Add(const String& S);
  int AddObject(const String& S, TObject* AObject);
  void InsertObject(int Index, const String& S, TObject* AObject);
  void AddStrings(const TStrings& Other);
  // Both indexes must be 0..Count() - 1; a sorted list refuses.
  virtual void Move(int CurIndex, int NewIndex);
  void Exchange(int Index1, int Index2);
  virtual int IndexOf(const String& S) const;
  int IndexOfName(const String& Name) const;
  int IndexOfObject(TObject* AObject) const;

  // "NAME=VALUE" lines.
  String Names(int Index) const;
  String ValueFromIndex(int Index) const;
  String Values(const String& Name) const;
  void SetValues(const String& Name, const String& Value);

  // The lines, each followed by CR LF. Setting splits on CR LF, LF or CR.
  virtual String Text() const;
  virtual void SetText(const String& Value);
  // Comma-separated, items with blanks, commas or quotes in double quotes.
  String CommaText() const;
  void SetCommaText(const String& Value);

  void Assign(TPersistent* Source) override;

  // UTF-8 (a UTF-8 or UTF-16 byte-order mark is honoured when reading).
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName) const;
  // The same encoding, from a stream's position to its end / at its position.
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream) const;

  bool CaseSensitive() const { return FCaseSensitive; }
  virtual void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

protected:
  int CompareStrings(const String& a, const String& b) const;
  // Raises EStringListError "List index out of bounds (N)".
  [[noreturn]] static void IndexError(int Index);
  virtual void Changed() {}
  int FUpdateCount = 0;
  bool FCaseSensitive = false;
};

class TStringList : public TStrings {
  VX_CLASS_EX(TStringList, TStrings, &::vx::vxDefaultCreate<TStringList>, nullptr)

public:
  TStringList() = default;
  ~TStringList() override;

  int Count() const override { return static_cast<int>(FList.size()); }
  String Get(int Index) const override;
  void Put(int Index, const String& S) override;
  TObject* GetObject(int Index) const override;
  void PutObject(int Index, TObject* AObject) override;
  void Insert(int Index, const String& S) override;
  void Delete(int Index) override;
  void Clear() override;
  int Add(const String& S) override;
  int IndexOf(const String& S) const override;
  void Move(int CurIndex, int NewIndex) override;
  String Text() const override;
  void SetText(const String& Value) override;
  void SetCaseSensitive(bool Value) override;

  // Binary search in a sorted list: true when found; Index is the position found
  // or where S would be inserted.
  bool Find(const String& S, int& Index) const;
  void Sort();
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  // When set, the list destroys the attached objects it holds.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

  std::function<void(TObject* Sender)> OnChange;

protected:
  void Changed() override;

private:
  struct Item {
    String S;
    TObject* Obj = nullptr;
    std::int32_t Handle = 0;
  };
  static TObject* Live(const Item& It) noexcept;
  void CheckIndex(int Index, int Limit) const;
  std::vector<Item> FList;
  bool FSorted = false;
  bool FOwnsObjects = false;
  TDuplicates FDuplicates = dupIgnore;
};

// The text of a file's or stream's bytes: UTF-16 (little-endian) after its
// byte-order mark, else UTF-8 with or without one.
String vxDecodeText(std::string_view Bytes);

}  // namespace vx
