/*
 * Checks reading registry text into keys and values and writing them back, in the REGEDIT4 form
 * and in the version 5 form in UTF-16. Parsed content is flattened by Described into one line of
 * text per value, so that expected results can be written by hand and a mismatch prints readably.
 * Written text is compared byte for byte with a literal, and a last test sends awkward values
 * through writing and parsing in both forms. The helpers build the raw bytes, byte-order mark
 * included, without calling the code under test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "host/registry/file_format.h"
#include "platform/registry.h"

namespace {

using host::registry::Content;
using host::registry::FileForm;
using host::registry::FileReading;
using host::registry::Key;
using host::registry::Value;

// Encodes unit by unit and does not join surrogate pairs: a surrogate, paired or alone, comes out
// as three bytes of its own, so a damaged name still gives a line that can be compared. U+044F,
// for example, becomes 0xC0 | 0x11 and 0x80 | 0x0F, the bytes D1 8F that the expected lines spell
// out.
std::string Utf8(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) {
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit < 0x800) {
      out += static_cast<char>(0xC0 | (unit >> 6));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (unit >> 12));
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

// One line per value: key path, name, type, bytes; keys without values as
// their path alone. Short enough to write the expected content by hand.
std::vector<std::string> Described(const Content& content) {
  std::vector<std::string> lines;
  for (const Key& key : content.keys) {
    if (key.values.empty()) lines.push_back(Utf8(key.path));
    for (const Value& value : key.values) {
      std::ostringstream line;
      // The type is written as a decimal number, so hex(abc) in a file shows up as 2748 in the
      // expected line.
      line << Utf8(key.path) << " \"" << Utf8(value.name) << "\" " << value.type << " ";
      for (std::size_t i = 0; i < value.data.size(); ++i) {
        // Room for two hex digits and the terminating zero, which is as much as one byte can need.
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", value.data[i]);
        // The comma goes before a byte and not after it, so a value without data ends in the space
        // that follows its type, as in the expected "empty" and "none" lines.
        line << (i ? "," : "") << byte;
      }
      lines.push_back(line.str());
    }
  }
  return lines;
}

// The data of a REG_SZ value: low byte first, and with the terminating zero unit counted in.
// "eth0" gives ten bytes, and an empty text still gives two.
std::vector<BYTE> TextBytes(std::u16string_view text) {
  std::vector<BYTE> bytes;
  for (char16_t unit : std::u16string(text) + u'\0') {
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  return bytes;
}

// The bytes of a file as regedit exports it today: UTF-16 in little-endian
// order after its byte-order mark.
std::string Utf16Export(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    // ASCII characters have a zero high byte. It is appended as a single char, which keeps it,
    // where appending it as a C string would add nothing.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// The same in big-endian order, which no regedit writes.
std::string Utf16BigEndian(std::u16string_view text) {
  std::string bytes = "\xFE\xFF";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return bytes;
}

struct ReadCase {
  const char* name;
  // A std::string and not a char pointer, because the UTF-16 case has zero bytes in the middle of
  // its text.
  std::string text;
  // Lines as Described writes them, in the order the values must have in the content.
  std::vector<std::string> expected;
};

// The spelling the expected lines use even where a file writes the root in small letters, doubles
// a backslash or ends the path with one: the parser has to bring these to this one path.
const char* const kUser = "HKEY_CURRENT_USER\\SOFTWARE\\wenlox";

// A dword is written as a number but stored low byte first, so 000000e8 is expected as
// e8,00,00,00, while a hex list gives its bytes as they stand. Fewer than eight dword digits are
// accepted and nine are not. Where a value is repeated in other letter case, the first spelling
// and place stay and only the data changes. Values under a header that is not accepted are dropped
// until the next good header, and a hex list that breaks off after a backslash is dropped whole.
std::vector<ReadCase> ReadCases() {
  // The trailing space is the one Described puts between the path and the quoted name.
  std::string user = std::string(kUser) + " ";
  return {
      {"good file",
       "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"xtask\"=dword:000000e8\n"
       "\"connection\"=hex:47,00,50,00\n\"label\"=\"a \\\"b\\\" c:\\\\d\"\n@=dword:00000001\n\n"
       "[HKEY_LOCAL_MACHINE\\Comm\\Planner]\n\"Internet\"=\"eth0\"\n",
       {user + "\"xtask\" 4 e8,00,00,00", user + "\"connection\" 3 47,00,50,00",
        user + "\"label\" 1 61,00,20,00,22,00,62,00,22,00,20,00,63,00,3a,00,5c,00,64,00,00,00",
        user + "\"\" 4 01,00,00,00",
        "HKEY_LOCAL_MACHINE\\Comm\\Planner \"Internet\" 1 65,00,74,00,68,00,30,00,00,00"}},
      {"hex list continued over lines, CRLF line ends",
       "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\r\n"
       "\"connection\"=hex:01,02,\\\r\n  03,04,\\\r\n\t05\r\n\"next\"=dword:00000002\r\n",
       {user + "\"connection\" 3 01,02,03,04,05", user + "\"next\" 4 02,00,00,00"}},
      {"odd but readable values",
       "\xEF\xBB\xBFREGEDIT4\n[hkey_current_user\\SOFTWARE\\\\wenlox\\]\n"
       "\"short\"=dword:e8\n\"upper\"=DWORD:0000ABCD\n\"empty\"=hex:\n"
       "\"multi\"=hex(7):61,00,00,00,00,00\n\"spaced\" = hex: 0a , 0b\n"
       "\"\xD1\x8F\xD0\xB7\"=\"\xD0\xB4\xD0\xB0\"\n",
       {user + "\"short\" 4 e8,00,00,00", user + "\"upper\" 4 cd,ab,00,00", user + "\"empty\" 3 ",
        user + "\"multi\" 7 61,00,00,00,00,00", user + "\"spaced\" 3 0a,0b",
        user + "\"\xD1\x8F\xD0\xB7\" 1 34,04,30,04,00,00"}},
      {"a key or value written twice is merged, the later value winning",
       "[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"Tray\"=dword:00000001\n\"lang\"=dword:00000001\n"
       "[HKEY_CURRENT_USER\\software\\WENLOX]\n\"tray\"=dword:00000000\n",
       {user + "\"Tray\" 4 00,00,00,00", user + "\"lang\" 4 01,00,00,00"}},
      {"damaged lines are skipped, the rest is read",
       "\"orphan\"=dword:00000001\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n"
       "garbage line\n\"noequals\" dword:00000001\n\"unterminated=dword:00000001\n"
       "\"nine\"=dword:000000001\n\"nothex\"=dword:0000000g\n\"badbyte\"=hex:4g\n"
       "\"threedigits\"=hex:123\n\"doublecomma\"=hex:01,,02\n\"deleted\"=-\n"
       "\"bad\xC3\"=dword:00000001\n\"ok\"=dword:00000007\n",
       {user + "\"ok\" 4 07,00,00,00"}},
      {"a backslash that nothing continues loses only its value",
       "[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"cut\"=hex:01,02,\\\n"
       "[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"after\"=dword:00000003\n\"end\"=hex:05,\\\n",
       {user + "\"after\" 4 03,00,00,00"}},
      {"sections that are not keys of the two roots",
       "[HKEY_CLASSES_ROOT\\x]\n\"a\"=dword:00000001\n[-HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n"
       "\"b\"=dword:00000001\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox\n\"c\"=dword:00000001\n"
       "[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"d\"=dword:00000001\n",
       {user + "\"d\" 4 01,00,00,00"}},
      {"unknown types",
       "[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"big\"=hex(abc):01\n\"none\"=hex(0):\n"
       "\"str\"=str:foo\n\"badtype\"=hex(zz):01\n\"unclosed\"=hex(4:01\n",
       {user + "\"big\" 2748 01", user + "\"none\" 0 "}},
      {"a key without values",
       "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Comm]\n",
       {"HKEY_LOCAL_MACHINE\\Comm"}},
      {"a version 5 export in UTF-16 with CR LF line ends",
       Utf16Export(u"Windows Registry Editor Version 5.00\r\n\r\n"
                   u"[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\r\n"
                   u"\"connection\"=hex:47,00,50,00,\\\r\n  52,00\r\n"
                   u"\"lang\"=dword:00000001\r\n"
                   u"\"\u044f\u0437\"=\"\u0434\u0430\"\r\n"
                   u"\"path\"=hex(2):25,00,00,00\r\n\r\n"),
       {user + "\"connection\" 3 47,00,50,00,52,00", user + "\"lang\" 4 01,00,00,00",
        user + "\"\xD1\x8F\xD0\xB7\" 1 34,04,30,04,00,00", user + "\"path\" 2 25,00,00,00"}},
  };
}

TEST(RegistryFileFormat, ReadsAsMuchAsMakesSense) {
  for (const ReadCase& readCase : ReadCases()) {
    SCOPED_TRACE(readCase.name);
    // Whole lists are compared, so a value that is missing, extra or out of order fails the case
    // too.
    EXPECT_EQ(Described(host::registry::ParseRegistryFile(readCase.text)), readCase.expected);
  }
}

struct ReadingCase {
  const char* name;
  std::string bytes;
  // Version5 is expected only for little-endian UTF-16. The version 5 heading in UTF-8 gives
  // Regedit4, and so does text without any heading.
  FileForm form;
  // Key headers and values count as taken. The heading, blank lines and comments count neither
  // here nor as left out.
  int takenLines;
  int firstLeftOut;
  int leftOutLines;
};

// What the store decides by: the form a file is written back in, and
// whether any line of it was understood at all.
TEST(RegistryFileFormat, TellsTheFormAndTheLinesTakenAndLeftOut) {
  const std::string key = "[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]";
  const ReadingCase cases[] = {
      {"REGEDIT4 with a line left out",
       "REGEDIT4\n\n" + key + "\n\"a\"=dword:00000001\nnot a value\n", FileForm::Regedit4, 2, 5, 1},
      {"version 5 in UTF-16",
       Utf16Export(u"Windows Registry Editor Version 5.00\r\n\r\n"
                   u"[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\r\n\"a\"=dword:00000001\r\n"),
       FileForm::Version5, 2, 0, 0},
      {"version 5 in UTF-8", "Windows Registry Editor Version 5.00\n" + key + "\n",
       FileForm::Regedit4, 1, 0, 0},
      {"UTF-16 in big-endian order",
       Utf16BigEndian(u"[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\r\n\"a\"=dword:00000001\r\n"),
       FileForm::Regedit4, 0, 1, 2},
      {"text that is not a registry", "settings: none\nof these\n", FileForm::Regedit4, 0, 1, 2},
      {"comments and blank lines", "; nothing\n\n", FileForm::Regedit4, 0, 0, 0},
      {"nothing", "", FileForm::Regedit4, 0, 0, 0},
  };
  for (const ReadingCase& readingCase : cases) {
    SCOPED_TRACE(readingCase.name);
    // Made anew for each case, so that no count can carry over from the one before.
    FileReading reading;
    host::registry::ParseRegistryFile(readingCase.bytes, &reading);
    EXPECT_EQ(reading.form, readingCase.form);
    EXPECT_EQ(reading.takenLines, readingCase.takenLines);
    EXPECT_EQ(reading.firstLeftOut, readingCase.firstLeftOut);
    EXPECT_EQ(reading.leftOutLines, readingCase.leftOutLines);
  }
}

// Both writing tests use this content. The sixty bytes of "connection" are enough to need two line
// breaks, "Name" has a backslash and quotes to escape, and the last key has no values, so only its
// header may be written.
Content SampleSettings() {
  std::vector<BYTE> connection(60, 0);
  connection[0] = 'G';
  connection[2] = 'P';
  return Content{{Key{u"HKEY_CURRENT_USER\\SOFTWARE\\wenlox",
                      {Value{u"connection", REG_BINARY, connection},
                       Value{u"xtask", REG_DWORD, {0xe8, 0, 0, 0}},
                       Value{u"Name", REG_SZ, TextBytes(u"C:\\x \"y\"")}}},
                  Key{u"HKEY_LOCAL_MACHINE\\Comm\\Planner", {}}}};
}

TEST(RegistryFileFormat, WritesRegedit4TextWithLongListsWrapped) {
  // The first line of the list takes 17 characters of name and "=hex:", 20 bytes of three
  // characters and the backslash, 78 in all; one byte more would make 81. The continuation lines
  // start with two spaces and hold 25 bytes, which leaves 15 for the last.
  std::string expected =
      "REGEDIT4\n"
      "\n"
      "[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n"
      "\"connection\"=hex:47,00,50,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\n"
      "  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\n"
      "  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00\n"
      "\"xtask\"=dword:000000e8\n"
      "\"Name\"=\"C:\\\\x \\\"y\\\"\"\n"
      "\n"
      "[HKEY_LOCAL_MACHINE\\Comm\\Planner]\n";
  EXPECT_EQ(host::registry::SerialiseRegistryFile(SampleSettings()), expected);
}

TEST(RegistryFileFormat, WritesVersion5InUtf16WithCrLfLineEnds) {
  std::u16string expected =
      u"Windows Registry Editor Version 5.00\r\n"
      u"\r\n"
      u"[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\r\n"
      u"\"connection\"=hex:47,00,50,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\r\n"
      u"  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\r\n"
      u"  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00\r\n"
      u"\"xtask\"=dword:000000e8\r\n"
      u"\"Name\"=\"C:\\\\x \\\"y\\\"\"\r\n"
      u"\r\n"
      u"[HKEY_LOCAL_MACHINE\\Comm\\Planner]\r\n";
  // The expected text passes through Utf16Export, so the byte-order mark and the byte order are
  // compared as well as the characters.
  EXPECT_EQ(host::registry::SerialiseRegistryFile(SampleSettings(), FileForm::Version5),
            Utf16Export(expected));
}

TEST(RegistryFileFormat, WrittenTextReadsBackTheSame) {
  std::vector<BYTE> longBinary;
  longBinary.reserve(300);
  // As 7 is odd, the products run through all 256 byte values before they repeat, so 300 of them
  // cover every byte as well as many continued lines.
  for (int i = 0; i < 300; ++i) longBinary.push_back(static_cast<BYTE>(i * 7));
  std::vector<BYTE> unterminatedText = {'a', 0, 'b', 0};
  // A zero unit stands between the two letters: taking the data as text up to its first zero would
  // lose the "b".
  std::vector<BYTE> textWithZeroInside = {'a', 0, 0, 0, 'b', 0, 0, 0};
  // The unit 0xD800, half of a surrogate pair, and a terminating zero. It has no valid UTF-8 form,
  // so it cannot simply be written as quoted text.
  std::vector<BYTE> loneSurrogate = {0x00, 0xD8, 0, 0};
  struct RoundTrip {
    const char* name;
    Value value;
  };
  // Many of these do not fit the plain notation of their type: a line break inside quotes would
  // split the line, and three bytes are no dword. They must still come back with the same type and
  // the same bytes.
  const RoundTrip cases[] = {
      {"long binary", Value{u"blob", REG_BINARY, longBinary}},
      {"empty binary", Value{u"empty", REG_BINARY, {}}},
      {"text with escapes", Value{u"path", REG_SZ, TextBytes(u"\\\\server\\\"share\"")}},
      {"Cyrillic name and text", Value{u"язык", REG_SZ, TextBytes(u"Русский")}},
      {"empty text", Value{u"blank", REG_SZ, TextBytes(u"")}},
      {"text with a line break", Value{u"lines", REG_SZ, TextBytes(u"one\r\ntwo")}},
      {"text without its zero", Value{u"cut", REG_SZ, unterminatedText}},
      {"text with a zero inside", Value{u"two", REG_SZ, textWithZeroInside}},
      {"text with a lone surrogate", Value{u"broken", REG_SZ, loneSurrogate}},
      {"odd-sized text", Value{u"odd", REG_SZ, {'a', 0, 0}}},
      {"dword of three bytes", Value{u"short", REG_DWORD, {1, 2, 3}}},
      {"largest dword", Value{u"max", REG_DWORD, {0xff, 0xff, 0xff, 0xff}}},
      {"unknown type", Value{u"multi", 7, {'a', 0, 0, 0, 0, 0}}},
      {"default value", Value{u"", REG_DWORD, {5, 0, 0, 0}}},
      {"name with quotes and backslashes", Value{u"a\"b\\c", REG_DWORD, {1, 0, 0, 0}}},
  };
  for (const RoundTrip& roundTrip : cases) {
    SCOPED_TRACE(roundTrip.name);
    Content content{{Key{u"HKEY_CURRENT_USER\\SOFTWARE\\wenlox", {roundTrip.value}}}};
    std::string text = host::registry::SerialiseRegistryFile(content);
    EXPECT_EQ(Described(host::registry::ParseRegistryFile(text)), Described(content)) << text;
    std::istringstream lines(text);
    // Holds the REGEDIT4 text to 80 bytes a line, without the line end. Cyrillic letters count as
    // two here, since the size is in bytes.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    FileReading reading;
    // The second pass goes through UTF-16 and also checks that the form is recognised from the
    // written bytes alone.
    const Content readBack = host::registry::ParseRegistryFile(
        host::registry::SerialiseRegistryFile(content, FileForm::Version5), &reading);
    EXPECT_EQ(Described(readBack), Described(content)) << "version 5";
    EXPECT_EQ(reading.form, FileForm::Version5);
  }
}

}  // namespace
