// Colouring: the token scanner behind the attribute lines, and the attribute of
// a character cell.
//
// The scanner works on the whole text (lines joined with CR LF) followed by 11
// NUL characters, so every look-ahead stays inside the buffer. It alternates
// between skipping characters that cannot start a token (they become plain
// text) and reading one token, which decides the attribute of all of its
// characters. Comments may span lines; strings end at their line end. Digits and
// non-ASCII letters never start a token, so they are plain text.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "editor/vx_synmodel.h"

namespace vx {

namespace {

constexpr std::u16string_view kPascal =
    u"and,array,begin,case,const,div,do,downto,else,end,except,finally,for,function,if,in,is,mod,nil,not,of,"
    u"or,procedure,program,repeat,shl,shr,string,then,to,try,until,uses,var,while,with,xor";
constexpr std::u16string_view kCpp =
    u"bool,break,case,char,continue,define,default,delete,do,double,else,except,finally,float,for,if,include,"
    u"int,is,new,return,string,switch,try,variant,void,while";
constexpr std::u16string_view kJs =
    u"break,case,continue,default,delete,do,else,except,finally,for,function,import,in,is,if,new,return,switch,"
    u"try,var,while,with";
constexpr std::u16string_view kVB =
    u"addressof,and,as,byref,byval,case,catch,delete,dim,do,else,elseif,end,endif,exit,finally,for,function,if,"
    u"imports,is,loop,mod,new,next,not,or,rem,return,select,set,step,sub,then,to,try,wend,while,with,xor";
constexpr std::u16string_view kSQL =
    u"active,after,all,alter,and,any,as,asc,ascending,at,auto,base_name,before,begin,between,by,cache,cast,"
    u"check,column,commit,committed,computed,conditional,constraint,containing,count,create,current,cursor,"
    u"database,debug,declare,default,delete,desc,descending,distinct,do,domain,drop,else,end,entry_point,"
    u"escape,exception,execute,exists,exit,external,extract,filter,for,foreign,from,full,function,generator,"
    u"grant,group,having,if,in,inactive,index,inner,insert,into,is,isolation,join,key,left,level,like,merge,"
    u"names,no,not,null,of,on,only,or,order,outer,parameter,password,plan,position,primary,privileges,"
    u"procedure,protected,read,retain,returns,revoke,right,rollback,schema,select,set,shadow,shared,snapshot,"
    u"some,suspend,table,then,to,transaction,trigger,uncommitted,union,unique,update,user,using,values,view,"
    u"wait,when,where,while,with,work";

// A keyword list as a set: an identifier is a keyword exactly when ","+lower+","
// occurs in ","+list+",", which for comma-free identifiers is set membership.
// Identifiers are ASCII, so the set holds narrow strings.
class TKeywordSet {
public:
  explicit TKeywordSet(std::u16string_view list) {
    std::size_t start = 0;
    while (start < list.size()) {
      std::size_t comma = std::min(list.find(u',', start), list.size());
      if (comma > start) {
        std::string word(list.begin() + start, list.begin() + comma);
        FMaxLength = std::max(FMaxLength, word.size());
        FWords.insert(std::move(word));
      }
      start = comma + 1;
    }
  }
  bool Contains(const char16_t* ident, std::size_t len) const {
    if (len == 0 || len > FMaxLength || len > 64) return false;
    char buf[64];
    for (std::size_t i = 0; i < len; ++i) {
      char16_t c = ident[i];
      buf[i] = static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
    return FWords.count(std::string(buf, len)) != 0;
  }

private:
  std::unordered_set<std::string> FWords;
  std::size_t FMaxLength = 0;
};

const TKeywordSet& Keywords(TSyntaxType type) {
  static const TKeywordSet sets[] = {TKeywordSet(kPascal), TKeywordSet(kCpp), TKeywordSet(kJs),
                                     TKeywordSet(kVB),     TKeywordSet(kSQL), TKeywordSet(u"")};
  return sets[type];
}

// The five delimiters of a language; 0 means the language has none.
struct TDelimiters {
  char16_t LineComment;  // doubled: "//" or "--"
  char16_t Brace;        // "{" ... "}"
  char16_t BlockOpen;    // first character of the block opener; the second is "*"
  char16_t BlockClose;   // second character of the closer; the first is "*"
  char16_t Quote;
};

TDelimiters DelimitersOf(TSyntaxType type) {
  switch (type) {
    case stPascal: return {u'/', u'{', u'(', u')', u'\''};
    case stCpp:
    case stJs:
    case stVB: return {u'/', 0, u'/', u'/', u'"'};
    case stSQL: return {u'-', 0, u'/', u'/', u'"'};
    case stText: break;
  }
  return {0, 0, 0, 0, 0};
}

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsIdentChar(char16_t c) { return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_'; }

bool IsTokenStarter(char16_t c) {
  return IsAsciiLetter(c) || c == u'_' || c == u'"' || c == u'\'' || c == u'(' || c == u'-' || c == u'/' ||
         c == u'{';
}

// Reads one token starting at s[p] and returns its attribute; p ends on the
// first character after the token (it may pass the end of the buffer).
TCharAttr GetIdent(const std::u16string& s, std::size_t& p, const TDelimiters& d, const TKeywordSet& keywords) {
  const std::size_t n = s.size();
  if (p >= n) {
    ++p;
    return caText;
  }
  const char16_t c = s[p];
  const char16_t next = p + 1 < n ? s[p + 1] : 0;
  if (IsAsciiLetter(c) || c == u'_') {
    std::size_t start = p;
    while (p < n && IsIdentChar(s[p])) ++p;
    return keywords.Contains(s.data() + start, p - start) ? caKeyword : caText;
  }
  if (d.LineComment && c == d.LineComment && next == d.LineComment) {
    while (p < n && s[p] != u'\r' && s[p] != u'\n') ++p;
    return caComment;
  }
  if (d.Brace && c == d.Brace) {
    while (p < n && s[p] != u'}') ++p;
    ++p;
    return caComment;
  }
  if (d.BlockOpen && c == d.BlockOpen && next == u'*') {
    // The search starts on the opener's asterisk, so "(*)" closes itself.
    ++p;
    while (p + 1 < n && !(s[p] == u'*' && s[p + 1] == d.BlockClose)) ++p;
    p += 2;
    return caComment;
  }
  if (d.Quote && c == d.Quote) {
    ++p;
    while (p + 1 < n && s[p] != d.Quote && s[p] != u'\r' && s[p] != u'\n') ++p;
    ++p;
    return caString;
  }
  ++p;
  return caText;
}

}  // namespace

std::u16string_view SynKeywordList(TSyntaxType type) {
  static constexpr std::u16string_view lists[] = {kPascal, kCpp, kJs, kVB, kSQL, u""};
  return lists[type];
}

// CreateSynArray.
void TvxSynAttrLines::Create(const std::vector<String>& lines, TSyntaxType type) {
  std::u16string& s = FJoined;
  s.clear();
  std::size_t total = 11;
  for (const String& line : lines) total += line.size() + 2;
  s.reserve(total);
  FStart.resize(lines.size());
  FLength.resize(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) s += u"\r\n";
    FStart[i] = static_cast<std::uint32_t>(s.size());
    FLength[i] = static_cast<std::int32_t>(lines[i].size());
    s.append(lines[i].view());
  }
  s.append(11, u'\0');

  // Codes start as the characters themselves (clipped to a byte); every
  // character above 31 is overwritten below.
  const std::size_t n = s.size();
  FCodes.resize(n);
  for (std::size_t i = 0; i < n; ++i) FCodes[i] = static_cast<std::uint8_t>(s[i] > 31 ? 1 : s[i]);

  const TDelimiters delims = DelimitersOf(type);
  const TKeywordSet& keywords = Keywords(type);
  std::size_t p = 0;
  while (p + 1 < n) {
    // Skipped characters keep the plain-text code the fill above gave them.
    while (p < n && !IsTokenStarter(s[p])) ++p;
    std::size_t start = p;
    const std::uint8_t attr = GetIdent(s, p, delims, keywords);
    for (std::size_t k = start; k < p && k < n; ++k)
      if (s[k] > 31) FCodes[k] = attr;
  }
}

std::string TvxSynAttrLines::Line(int i) const {
  std::string r;
  if (i < 0 || i >= Count()) return r;
  for (int x = 1; x <= FLength[i]; ++x) {
    std::uint8_t c = FCodes[FStart[i] + x - 1];
    r += c <= 9 ? static_cast<char>('0' + c) : '#';
  }
  return r;
}

void TvxSynMemoModel::SetSyntaxType(TSyntaxType type) {
  FSyntaxType = type;
  UpdateSyntax();
}

void TvxSynMemoModel::UpdateSyntax() {
  FSynStrings.Create(FText, FSyntaxType);
  FView->Invalidate();
}

bool TvxSynMemoModel::IsBlock(int x, int y) const {
  if (!HasSelection()) return false;
  const int a = FSelStart.Y * FMaxLength + FSelStart.X;
  const int b = FSelEnd.Y * FMaxLength + FSelEnd.X;
  const int p = y * FMaxLength + x;
  return p >= std::min(a, b) && p < std::max(a, b);
}

TCharAttrs TvxSynMemoModel::GetCharAttr(int x, int y) const {
  TCharAttrs set = CharAttrSet(FSynStrings.Code(y - 1, x));
  if (IsBlock(x, y)) set |= CharAttrBit(caBlock);
  return set;
}

}  // namespace vx
