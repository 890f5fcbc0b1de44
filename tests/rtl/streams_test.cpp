// Memory, file and string streams: positions, transfers, copying, file errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "rtl/vx_exception.h"
#include "rtl/vx_streams.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Returns a copy, which stays valid when the stream grows or is cleared afterwards.
std::string bytesOf(TMemoryStream& s) { return std::string(s.Bytes()); }

// Reads through the standard library, so what a file stream wrote is checked independently of the
// stream classes. Binary mode keeps the bytes unchanged.
std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Gives each test a directory of its own under the system's temporary path, named after the test
// and the random seed. SetUp first removes what an earlier run may have left, and TearDown deletes
// the directory again.
class StreamFiles : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() /
           ("vx_streams_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  String file(const std::string& utf8Name) const { return String::fromUtf8((FDir / utf8Name).string()); }
  fs::path FDir;
};

}  // namespace

TEST(MemoryStream, SeekReadWriteFollowThePosition) {
  TMemoryStream s;
  s.WriteBuffer("ABCDEF", 6);
  struct Step {
    std::int64_t offset;
    TSeekOrigin origin;
    std::int64_t expectPos;
    std::int64_t readCount;
    const char* expectRead;
  };
  // The steps build on each other, so their order matters. The first read stops at 3, and seeking
  // 1 onwards gives 4, where ten bytes are asked for and two come. The seek to 10 lies past the
  // end and reads nothing, so the position stays at 10 and -9 from there gives 1.
  const Step steps[] = {
      {0, soBeginning, 0, 3, "ABC"},  {1, soCurrent, 4, 10, "EF"}, {-2, soEnd, 4, 1, "E"},
      {0, soEnd, 6, 5, ""},           {10, soBeginning, 10, 4, ""}, {-9, soCurrent, 1, 2, "BC"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.expectPos);
    EXPECT_EQ(s.Seek(st.offset, st.origin), st.expectPos);
    char buf[16] = {};
    std::int64_t n = s.Read(buf, st.readCount);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), st.expectRead);
  }
  // Seeking past the end did not enlarge the stream.
  EXPECT_EQ(s.Size(), 6);
  EXPECT_THROW(s.Seek(-1, soBeginning), EInOutError);
  EXPECT_THROW(s.Seek(-7, soEnd), EInOutError);
}

TEST(MemoryStream, WritingPastTheEndFillsTheGapWithZeros) {
  TMemoryStream s;
  s.WriteBuffer("ab", 2);
  // Moving past the end alone adds nothing; it is the write that extends the stream and fills
  // bytes 2 to 4 with zeros.
  s.SetPosition(5);
  s.WriteBuffer("c", 1);
  EXPECT_EQ(bytesOf(s), std::string("ab\0\0\0c", 6));
  EXPECT_EQ(s.Position(), 6);
  s.SetSize(1);  // the position follows a shrinking end
  EXPECT_EQ(s.Position(), 1);
  EXPECT_EQ(bytesOf(s), "a");
  s.Clear();
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Position(), 0);
}

TEST(MemoryStream, WritingItsOwnBytesWhileGrowing) {
  TMemoryStream s;
  s.WriteBuffer("0123456789", 10);
  // The size doubles on each of the six passes: 10, 20, 40 and so on up to 640.
  for (int i = 0; i < 6; ++i) s.WriteBuffer(s.Memory(), s.Size());  // each growth may move the block
  EXPECT_EQ(s.Size(), 640);
  std::string expect;
  for (int i = 0; i < 64; ++i) expect += "0123456789";
  EXPECT_EQ(bytesOf(s), expect);
}

TEST(MemoryStream, ShortTransfersRaise) {
  TMemoryStream s;
  s.WriteBuffer("xyz", 3);
  s.SetPosition(1);
  char buf[8];
  // From position 1 two of the three bytes remain. Read would return a short count, whereas
  // ReadBuffer demands the full number.
  EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);
  s.SetPosition(0);
  EXPECT_NO_THROW(s.ReadBuffer(buf, 3));
  // A zero or negative count transfers nothing and is no error.
  EXPECT_EQ(s.Read(buf, 0), 0);
  EXPECT_EQ(s.Read(buf, -5), 0);
}

TEST(MemoryStream, LoadAndSaveAgainstOtherStreams) {
  TStringStream src("hello");
  src.SetPosition(3);
  TMemoryStream m;
  m.WriteBuffer("old contents", 12);
  m.LoadFromStream(&src);  // whole source, from its beginning
  EXPECT_EQ(bytesOf(m), "hello");
  EXPECT_EQ(m.Position(), 0);

  TMemoryStream out;
  out.WriteBuffer(">", 1);
  m.SetPosition(2);
  // Saving writes the whole contents even though m stands at 2, and leaves m's position where it
  // was.
  m.SaveToStream(&out);
  EXPECT_EQ(bytesOf(out), ">hello");
  EXPECT_EQ(m.Position(), 2);

  // The five bytes of "hello" are written from position 2, over "llo", which gives "he" followed
  // by "hello".
  m.SaveToStream(&m);  // appends a copy at its own position
  EXPECT_EQ(bytesOf(m), "hehello");
  m.LoadFromStream(&m);
  EXPECT_EQ(bytesOf(m), "hehello");
  EXPECT_THROW(m.LoadFromStream(nullptr), EInvalidPointer);
}

TEST(Stream, CopyFromCopiesACountOrTheWholeSource) {
  // Longer than three copy buffers, so the copy needs several rounds and ends with a partly filled
  // one. The repeating alphabet makes a lost or shifted block show up in the comparison.
  std::string big(3 * TStream::MaxCopyBufferSize + 17, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  // The braces are needed: with parentheses this line would declare a function.
  TStringStream src{std::string_view(big)};

  struct Case {
    std::int64_t startPos, count, expectCopied;
    std::size_t from;  // first byte copied
  };
  const Case cases[] = {
      {5, 0, static_cast<std::int64_t>(big.size()), 0},  // 0: everything, whatever the position
      {5, -1, static_cast<std::int64_t>(big.size()), 0},
      {7, 4, 4, 7},
      {1, static_cast<std::int64_t>(big.size()) - 1, static_cast<std::int64_t>(big.size()) - 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    src.SetPosition(c.startPos);
    TMemoryStream dst;
    EXPECT_EQ(dst.CopyFrom(&src, c.count), c.expectCopied);
    EXPECT_TRUE(dst.Bytes() == std::string_view(big).substr(c.from, static_cast<std::size_t>(c.expectCopied)));
  }
  // Two bytes are left before the end, so an explicit count of 3 cannot be met and raises.
  src.SetPosition(static_cast<std::int64_t>(big.size()) - 2);
  TMemoryStream dst;
  EXPECT_THROW(dst.CopyFrom(&src, 3), EReadError);
  EXPECT_THROW(dst.CopyFrom(nullptr, 0), EInvalidPointer);
}

TEST(StringStream, HoldsTextAsUtf8) {
  TStringStream s(String(u"Привет, world"));
  // The size counts bytes, not characters: 12 for the Cyrillic letters and 7 for ", world".
  EXPECT_EQ(s.Size(), 19);  // 6 Cyrillic letters take two bytes each
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(s.DataString(), u"Привет, world");
  // The constructor leaves the position at 0, so without this step the "!" would overwrite the
  // beginning.
  s.Seek(0, soEnd);
  s.WriteString(u"!");
  EXPECT_EQ(s.DataString(), u"Привет, world!");
  // The literal is split so that the "a" is not read as another hex digit of the escape. The byte
  // FF is not valid UTF-8 and becomes the replacement character when the text is read.
  TStringStream raw(std::string_view("\xFF" "a", 2));
  EXPECT_EQ(raw.DataString(), u"\uFFFDa");
  EXPECT_TRUE(raw.InheritsFrom(TStream::StaticClass()));
  EXPECT_EQ(raw.ClassName(), u"TStringStream");
}

TEST_F(StreamFiles, CreateWriteReopenAndRead) {
  const String name = file("data.bin");
  {
    // The inner blocks close the file before it is read or opened again.
    TFileStream f(name, fmCreate);
    f.WriteBuffer("0123456789", 10);
    EXPECT_EQ(f.Size(), 10);
    f.SetSize(6);
    EXPECT_EQ(f.Seek(0, soEnd), 6);
  }
  EXPECT_EQ(readFile(FDir / "data.bin"), "012345");
  {
    TFileStream f(name, fmOpenReadWrite | fmShareExclusive);  // open keeps the contents
    EXPECT_EQ(f.Size(), 6);
    f.Seek(-2, soEnd);
    // Writing starts at 4, replaces the last two bytes and adds a third, so the file grows from 6
    // to 7.
    f.WriteBuffer("XYZ", 3);
    f.SetPosition(0);
    char buf[16];
    EXPECT_EQ(f.Read(buf, 16), 7);
    EXPECT_EQ(std::string(buf, 7), "0123XYZ");
    EXPECT_THROW(f.Seek(-1, soBeginning), EInOutError);
  }
  {
    TFileStream f(name, fmOpenRead | fmShareDenyWrite);
    TFileStream g(name, fmOpenRead | fmShareDenyWrite);  // sharing is not enforced here
    EXPECT_THROW(f.WriteBuffer("a", 1), EWriteError);
    char buf[8];
    g.SetPosition(5);
    // From position 5 of 7 two bytes are left, fewer than the three demanded.
    EXPECT_THROW(g.ReadBuffer(buf, 3), EReadError);
  }
  {
    TFileStream f(name, fmCreate);  // truncates
    EXPECT_EQ(f.Size(), 0);
  }
}

TEST_F(StreamFiles, OpenAndCreateFailuresNameTheFileAndTheReason) {
  struct Case {
    String name;
    std::uint16_t mode;
    bool create;
    const char* reason;
  };
  // The reason is the operating system's own error text, so these rows expect its English wording.
  // An empty name is reported like a missing file, and an access mode of 3 is refused as an
  // invalid argument.
  const Case cases[] = {
      {file("missing.txt"), fmOpenRead, false, "No such file or directory"},
      {file("missing.txt"), fmOpenReadWrite, false, "No such file or directory"},
      {file("no/such/dir.txt"), fmCreate, true, "No such file or directory"},
      {String::fromUtf8(FDir.string()), fmOpenRead, false, "Is a directory"},
      {String(), fmOpenRead, false, "No such file or directory"},
      {file("x.txt"), 3, false, "Invalid argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toUtf8());
    std::string prefix = c.create ? "Cannot create file \"" : "Cannot open file \"";
    std::string expect = prefix + c.name.toUtf8() + "\". " + c.reason;
    try {
      // Construction must raise; if it succeeds, the next line records the failure. The two
      // handlers then check that the error class matches the operation, creating or opening.
      TFileStream f(c.name, c.mode);
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_TRUE(c.create);
      EXPECT_EQ(e.Message().toUtf8(), expect);
      EXPECT_EQ(e.ClassName(), u"EFCreateError");
    } catch (const EFOpenError& e) {
      EXPECT_FALSE(c.create);
      EXPECT_EQ(e.Message().toUtf8(), expect);
      EXPECT_EQ(e.ClassName(), u"EFOpenError");
    }
  }
}

TEST_F(StreamFiles, MemoryStreamFileRoundTripWithUnicodeName) {
  const String name = file("данные ü.bin");
  TMemoryStream m;
  // The count is given explicitly because the data starts with a zero byte, at which a C string
  // would end: 3 control bytes, 6 letters and FF make 10.
  m.WriteBuffer("\0\1\2binary\xFF", 10);
  m.SaveToFile(name);
  // Looks the file up by its UTF-8 name through the standard library, so the name on disk is
  // checked and not just that saving and loading agree.
  EXPECT_TRUE(fs::exists(FDir / fs::u8path("данные ü.bin")));
  TMemoryStream back;
  back.LoadFromFile(name);
  EXPECT_EQ(bytesOf(back), bytesOf(m));
  EXPECT_THROW(back.LoadFromFile(file("none")), EFOpenError);
  EXPECT_EQ(bytesOf(back), bytesOf(m));  // a failed load changes nothing
}

TEST_F(StreamFiles, CopyFromFileToFile) {
  std::string data(2 * TStream::MaxCopyBufferSize + 3, 'q');
  // Marks the first byte after a full copy buffer, so that an error at the seam between two rounds
  // would be noticed among the equal letters.
  data[TStream::MaxCopyBufferSize] = 'X';
  {
    TFileStream f(file("a"), fmCreate);
    f.WriteBuffer(data.data(), static_cast<std::int64_t>(data.size()));
  }
  TFileStream in(file("a"), fmOpenRead);
  // Must have no effect: a count of 0 copies the source from its beginning.
  in.SetPosition(100);
  {
    // The block closes the copy before its contents are compared.
    TFileStream out(file("b"), fmCreate);
    EXPECT_EQ(out.CopyFrom(&in, 0), static_cast<std::int64_t>(data.size()));
  }
  EXPECT_EQ(readFile(FDir / "b"), data);
}
