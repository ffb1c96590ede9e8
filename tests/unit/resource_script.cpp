// The resource compiler on small scripts: what each statement makes, read
// back as the host reads it, and the faults it reports with file and line.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/resources/dialog_template.h"
#include "host/resources/menu_template.h"
#include "host/resources/resource_module.h"
#include "platform/control_styles.h"
#include "platform/resources.h"
#include "tests/support/case_names.h"
#include "tests/support/dialog_controls.h"
#include "tools/rc/script_compiler.h"

namespace {

using rc::Bytes;

// Compiles a script under the name res/test.rc with an in-memory file table in place of the disk.
// The compiler puts the script's folder before the names it reads, so keys in files need the
// folder too: a script that says wenlox.ico looks up res/wenlox.ico.
rc::CompileResult Compile(const std::string& script,
                          const std::map<std::string, std::string>& files = {}) {
  return rc::CompileScript(script, "res/test.rc",
                           [&files](const std::string& path, std::string* content) {
                             auto found = files.find(path);
                             // A path that is not in the table counts as an unreadable file, which
                             // is how the missing-icon fault below is provoked. The content is
                             // left untouched in that case.
                             if (found == files.end()) return false;
                             *content = found->second;
                             return true;
                           });
}

// The data of the one resource of this type and number; fails the test if
// there is none.
Bytes DataOf(const rc::CompileResult& result, std::uint16_t type, std::uint16_t name) {
  for (const rc::CompiledResource& resource : result.resources) {
    // Both keys are compared whole, with an empty text part, so a resource that is named by text
    // does not match a number. The first match is enough, because the compiler refuses a second
    // resource of the same type and name.
    if (resource.type == rc::ResourceKey{type, {}} && resource.name == rc::ResourceKey{name, {}}) {
      return resource.data;
    }
  }
  // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with empty
  // data. Callers that index into the result have to check its size first.
  ADD_FAILURE() << "no resource of type " << type << " named " << name;
  return {};
}

// Spells out expected data as 16-bit words, low byte first, whatever the byte order of the
// machine. For example 40002 is 0x9C42 and becomes the bytes 42 9C.
Bytes Words(std::initializer_list<std::uint16_t> words) {
  Bytes bytes;
  for (std::uint16_t word : words) {
    bytes.push_back(static_cast<unsigned char>(word & 0xFF));
    bytes.push_back(static_cast<unsigned char>(word >> 8));
  }
  return bytes;
}

// String id N goes to block N / 16 + 1, slot N % 16, so ids 1 and 2 share block 1 and id 17 is
// slot 1 of block 2. A slot is a length word followed by that many units with no closing zero, and
// an unused slot is a single zero word. The script also mixes BEGIN/END with braces, and leaves
// out the comma after an id in places, to show that both forms are read.
TEST(ResourceScript, StringsFillBlocksOfSixteenByTheirIds) {
  rc::CompileResult result = Compile(
      "STRINGTABLE\nBEGIN\n  1 \"Wenlox\"\n  2, \"say \"\"hi\"\"\"\nEND\n"
      "STRINGTABLE { 17 \"Ёж\" }\n");
  ASSERT_TRUE(result.ok) << result.error;

  Bytes first = DataOf(result, host::kResourceTypeString, 1);
  // Slot 0 is empty, then come the 6 units of id 1 and the 8 units of id 2, where each doubled
  // quote in the script has become one.
  Bytes expected = Words({0, 6, u'W', u'e', u'n', u'l', u'o', u'x', 8, u's', u'a', u'y', u' ', u'"',
                          u'h', u'i', u'"'});
  // Slots 3 to 15 are unused, which leaves 13 zero lengths to fill the block up to sixteen.
  Bytes empties = Words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  expected.insert(expected.end(), empties.begin(), empties.end());
  EXPECT_EQ(first, expected);

  Bytes second = DataOf(result, host::kResourceTypeString, 2);
  // Sixteen length words and the two letters of string 17 make 18 words, or 36 bytes.
  ASSERT_EQ(second.size(), 2u * (16 + 2));
  // The first two bytes are the zero length of slot 0. The next six are the length 2 and the two
  // Cyrillic letters as UTF-16 units, which shows that the script was read as UTF-8.
  EXPECT_EQ(Bytes(second.begin() + 2, second.begin() + 8), Words({2, 0x0401, 0x0436}));
}

// Each entry is four words: flags, key, command and a zero that fills it up. The quoted "a" has to
// come out as 'A', since a virtual key for a letter is its capital. Only the final entry carries
// the last-entry flag, by which a reader finds the end of the table.
TEST(ResourceScript, AcceleratorsAreVirtualKeysWithTheLastEntryMarked) {
  rc::CompileResult result = Compile(
      "2 ACCELERATORS\nBEGIN\n  \"a\", 40002, VIRTKEY, CONTROL, NOINVERT\n"
      "  0x70, 7, VIRTKEY, SHIFT, ALT\nEND\n");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(DataOf(result, host::kResourceTypeAccelerator, 2),
            Words({FVIRTKEY | FCONTROL | FNOINVERT, 'A', 40002, 0,
                   host::kLastEntryFlag | FVIRTKEY | FSHIFT | FALT, 0x70, 7, 0}));
}

// The compiled bytes go through the host's own menu reader, so the test holds the compiler and the
// reader to the same layout. The inner popup sits between two plain items to show that the reader
// comes back to the outer level after a nested list ends.
TEST(ResourceScript, MenuKeepsPopupsSeparatorsAndItemsInOrder) {
  rc::CompileResult result = Compile(
      "102 MENU\nBEGIN\n  POPUP \"m1\"\n  BEGIN\n    MENUITEM \"Соединить\", 32773\n"
      "    MENUITEM SEPARATOR\n    POPUP \"more\" { MENUITEM \"x\", 5 }\n"
      "    MENUITEM \"Выход\", 32772\n  END\nEND\n");
  ASSERT_TRUE(result.ok) << result.error;
  Bytes data = DataOf(result, host::kResourceTypeMenu, 102);

  std::vector<host::MenuTemplateItem> items;
  ASSERT_TRUE(host::ParseMenuTemplate(data.data(), data.size(), &items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].popup);
  EXPECT_EQ(items[0].text, u"m1");
  const std::vector<host::MenuTemplateItem>& popup = items[0].children;
  // The size is asserted, not just expected, because the lines below index into the list and must
  // not run on a shorter one.
  ASSERT_EQ(popup.size(), 4u);
  EXPECT_EQ(popup[0].command, 32773);
  EXPECT_EQ(popup[0].text, u"Соединить");
  EXPECT_TRUE(popup[1].separator);
  ASSERT_TRUE(popup[2].popup);
  ASSERT_EQ(popup[2].children.size(), 1u);
  EXPECT_EQ(popup[2].children[0].command, 5);
  EXPECT_EQ(popup[3].command, 32772);
  EXPECT_EQ(popup[3].text, u"Выход");
}

// One control of each supported kind is compiled and then read back with the host's dialog reader,
// so defaults that the script leaves unsaid show up in the parsed result.
TEST(ResourceScript, DialogCarriesItsStylesFontAndControls) {
  rc::CompileResult result = Compile(
      "105 DIALOG 0, 0, 156, 168\n"
      "STYLE DS_FIXEDSYS | WS_POPUP\n"
      "EXSTYLE WS_EX_CAPTIONOKBTN\n"
      "CAPTION \"About\"\n"
      "FONT 8, \"MS Shell Dlg\"\n"
      "BEGIN\n"
      "  PUSHBUTTON \"OK\",1000,99,149,50,12\n"
      "  LTEXT \"Текст\",1012,7,27,42,8\n"
      "  COMBOBOX 1001,60,27,89,60,CBS_DROPDOWNLIST | WS_VSCROLL\n"
      "  AUTORADIOBUTTON \"On\",1003,19,71,41,10\n"
      "  EDITTEXT 1018,7,106,142,40,ES_MULTILINE | 0x800\n"
      "  CONTROL \"\",1009,\"msctls_trackbar32\",TBS_TOP | WS_TABSTOP,7,0,142,12\n"
      "  CONTROL \"x\",1020,\"BUTTON\",BS_AUTOCHECKBOX,1,2,3,4,WS_EX_TOPMOST\n"
      "END\n");
  ASSERT_TRUE(result.ok) << result.error;
  Bytes data = DataOf(result, host::kResourceTypeDialog, 105);

  host::DialogTemplate dialog;
  ASSERT_TRUE(host::ParseDialogTemplate(data.data(), data.size(), &dialog));
  // The STYLE statement names only DS_FIXEDSYS and WS_POPUP. WS_CAPTION comes from the CAPTION
  // statement and DS_SETFONT from the FONT statement, and the latter tells a reader that font data
  // follows in the header.
  EXPECT_EQ(dialog.style, WS_POPUP | WS_CAPTION | DS_SETFONT | DS_FIXEDSYS);
  EXPECT_EQ(dialog.exStyle, WS_EX_CAPTIONOKBTN);
  EXPECT_EQ(dialog.caption, u"About");
  EXPECT_EQ(dialog.fontPointSize, 8);
  EXPECT_EQ(dialog.fontFace, u"MS Shell Dlg");
  EXPECT_EQ(dialog.width, 156);
  EXPECT_EQ(dialog.height, 168);

  // The compiler adds these two styles to every control here, though the script names neither.
  const DWORD shown = WS_CHILD | WS_VISIBLE;
  // The short statements bring styles of their own: a tab stop for push button, combo box and
  // edit, a group start for LTEXT, a border for the edit. AUTORADIOBUTTON gets no tab stop, and
  // CONTROL gets just what is written beyond the common pair. The bare number 0x800 in the edit's
  // style is ES_READONLY, so names and numbers can be combined. The class "BUTTON" is read back as
  // "Button", the spelling of the predefined class.
  const harness::ExpectedControl expected[] = {
      {1000, u"Button", u"OK", 99, 149, 50, 12, shown | BS_PUSHBUTTON | WS_TABSTOP, 0},
      {1012, u"Static", u"Текст", 7, 27, 42, 8, shown | SS_LEFT | WS_GROUP, 0},
      {1001, u"ComboBox", u"", 60, 27, 89, 60, shown | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
       0},
      {1003, u"Button", u"On", 19, 71, 41, 10, shown | BS_AUTORADIOBUTTON, 0},
      {1018, u"Edit", u"", 7, 106, 142, 40,
       shown | ES_MULTILINE | ES_READONLY | WS_BORDER | WS_TABSTOP, 0},
      {1009, u"msctls_trackbar32", u"", 7, 0, 142, 12, shown | TBS_TOP | WS_TABSTOP, 0},
      {1020, u"Button", u"x", 1, 2, 3, 4, shown | BS_AUTOCHECKBOX, WS_EX_TOPMOST},
  };
  harness::ExpectControls(dialog.controls, expected);
}

// Cuts each template at every length short of the full one. The pointer still leads to the whole
// buffer, so a reader that looks past the given size would find good data and wrongly succeed.
TEST(ResourceScript, TruncatedTemplatesAreRefusedByTheirReaders) {
  rc::CompileResult result = Compile(
      "1 DIALOG 0,0,10,10 CAPTION \"c\" FONT 8, \"f\" { LTEXT \"t\",1,0,0,1,1 }\n"
      "2 MENU { POPUP \"p\" { MENUITEM \"i\", 1 } }\n");
  ASSERT_TRUE(result.ok) << result.error;
  Bytes dialogData = DataOf(result, host::kResourceTypeDialog, 1);
  Bytes menuData = DataOf(result, host::kResourceTypeMenu, 2);
  // The loop stops before the full size, which is the one length that should parse. Were the
  // resource absent, the loop would run zero times, but DataOf has already failed the test by
  // then.
  for (std::size_t size = 0; size < dialogData.size(); ++size) {
    host::DialogTemplate dialog;
    EXPECT_FALSE(host::ParseDialogTemplate(dialogData.data(), size, &dialog)) << size;
  }
  for (std::size_t size = 0; size < menuData.size(); ++size) {
    std::vector<host::MenuTemplateItem> items;
    EXPECT_FALSE(host::ParseMenuTemplate(menuData.data(), size, &items)) << size;
  }
}

// Numbers in a user-typed resource take two bytes each, and an L suffix makes it four. Type and
// name are folded to capitals, so "blob Data" is found as BLOB of type DATA.
TEST(ResourceScript, UserTypeDataIsSixteenBitUnlessLong) {
  rc::CompileResult result = Compile("HI_RES_AWARE CEUX { 1 }\nblob Data { 2, 0x10000L }\n");
  ASSERT_TRUE(result.ok) << result.error;
  // The resources are indexed by position below, in the order the script defines them.
  ASSERT_EQ(result.resources.size(), 2u);
  EXPECT_EQ(result.resources[0].type.text, u"CEUX");
  EXPECT_EQ(result.resources[0].name.text, u"HI_RES_AWARE");
  EXPECT_EQ(result.resources[0].data, Words({1}));
  EXPECT_EQ(result.resources[1].type.text, u"DATA");
  EXPECT_EQ(result.resources[1].name.text, u"BLOB");
  // 2 is one word, and 0x10000L is the low word 0 followed by the high word 1, with no padding
  // between the two numbers.
  EXPECT_EQ(result.resources[1].data, Words({2, 0, 1}));
}

// A one-image icon file: its directory entry, then the image bytes.
std::string IconFile(const std::string& image) {
  // Built from a list of characters because a string literal would end at its first zero byte. The
  // first six bytes are the file header with a count of one, and the next eight begin the entry
  // for a 32 by 32 image.
  std::string file = {0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 8, 0};
  // The entry ends with the image's size and its offset, each four bytes, low byte first. The
  // offset is 22 because the 6-byte header and one 16-byte entry come before the image.
  for (std::uint32_t value : {static_cast<std::uint32_t>(image.size()), 22u}) {
    for (int shift = 0; shift < 32; shift += 8) file += static_cast<char>(value >> shift);
  }
  return file + image;
}

TEST(ResourceScript, IconBecomesImagesAndAGroupThatNamesThem) {
  rc::CompileResult result = Compile("131 ICON \"wenlox.ico\"\n132 ICON \"wenlox.ico\"\n",
                                     {{"res/wenlox.ico", IconFile("PIXELS")}});
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(DataOf(result, host::kResourceTypeIcon, 1), Bytes({'P', 'I', 'X', 'E', 'L', 'S'}));
  Bytes group = DataOf(result, host::kResourceTypeGroupIcon, 131);
  // The group repeats the first 14 bytes of the file and the image size, 6. Where the file has a
  // four-byte offset, the group has the two-byte id of the image resource, here 1.
  Bytes expected = {0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 8, 0, 6, 0, 0, 0, 1, 0};
  EXPECT_EQ(group, expected);
  // The second icon's image gets the next id.
  Bytes second = DataOf(result, host::kResourceTypeGroupIcon, 132);
  ASSERT_EQ(second.size(), expected.size());
  // The last two bytes are the image id: low byte 2, high byte 0. Both scripts' lines name the
  // same file, yet the image is stored again under its own id.
  EXPECT_EQ(second.back() | second[second.size() - 2], 2);
}

// One script that must fail and the complete error text it must give.
struct ScriptFault {
  const char* script;
  const char* error;
  // Makes the test framework print the error text for a row instead of the raw struct.
  friend void PrintTo(const ScriptFault& row, std::ostream* out) { *out << row.error; }
};

// A fault is named by its message, without the file and line.
std::string FaultName(const testing::TestParamInfo<ScriptFault>& info) {
  // The first colon followed by a space ends the file and line, since the colon before the line
  // number has no space after it. "res/test.rc:2: unterminated string" gives "unterminated
  // string". Test names have to be unique within a suite, so two rows must not share a message.
  std::string error = info.param.error;
  return tests::TestNameOf(error.substr(error.find(": ") + 2));
}

class ScriptFaults : public testing::TestWithParam<ScriptFault> {};

TEST_P(ScriptFaults, AreReportedWithFileAndLine) {
  rc::CompileResult result = Compile(GetParam().script);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, GetParam().error);
}

// The line number is part of what is tested. A doubled definition is reported at the second one,
// an empty popup and an open comment at the line where they start, and a missing END at the line
// where the script runs out. The range rows show that a width of 40000 is refused although it
// would fit in 16 unsigned bits, and that 70000 needs the L suffix because it is above 65535.
INSTANTIATE_TEST_SUITE_P(
    Faults, ScriptFaults,
    testing::Values(
        ScriptFault{"\n1 BITMAP \"x.bmp\"\n", "res/test.rc:2: unsupported resource type 'BITMAP'"},
        ScriptFault{
            "#include \"resource.h\"\n",
            "res/test.rc:1: unsupported directive (only #pragma code_page(65001) is known)"},
        ScriptFault{"STRINGTABLE {\n 1 \"a\n}\n", "res/test.rc:2: unterminated string"},
        ScriptFault{"STRINGTABLE { 1 \"a\"\n 1 \"b\" }\n",
                    "res/test.rc:2: string 1 is defined twice"},
        ScriptFault{"2 ACCELERATORS {\n \"A\", 1, CONTROL\n}\n",
                    "res/test.rc:2: only VIRTKEY accelerators are supported"},
        ScriptFault{"2 ACCELERATORS { \"A\", 1, VIRTKEY, WINDOWS }\n",
                    "res/test.rc:1: unknown accelerator option 'WINDOWS'"},
        ScriptFault{"1 MENU {\n POPUP \"p\" { MENUITEM \"a\", 1, GRAYED }\n}\n",
                    "res/test.rc:2: menu item options are not supported"},
        ScriptFault{"1 MENU { POPUP \"p\" {\n} }\n",
                    "res/test.rc:1: a popup needs at least one item"},
        ScriptFault{"1 DIALOG 0,0,1,1\nSTYLE WS_POPUP | WS_SHADOW\n{ }\n",
                    "res/test.rc:2: unknown style 'WS_SHADOW'"},
        ScriptFault{"1 DIALOG 0,0,1,1 {\n\n LISTBOX 1,0,0,1,1\n}\n",
                    "res/test.rc:3: unsupported control 'LISTBOX'"},
        ScriptFault{"1 DIALOG 0,0,1,1 { LTEXT \"a\" 1,0,0,1,1 }\n",
                    "res/test.rc:1: expected ',', found number 1"},
        ScriptFault{"1 DIALOG 0,0,1,1 FONT 8, \"f\", 700 { }\n",
                    "res/test.rc:1: font weight, italic and character set are not supported"},
        ScriptFault{"1 DIALOG 0,0,40000,1 { }\n", "res/test.rc:1: a width is out of range"},
        ScriptFault{"X CEUX { 70000 }\n",
                    "res/test.rc:1: a 16-bit value is out of range (write L for 32 bits)"},
        ScriptFault{"X CEUX { 1 }\nX CEUX { 2 }\n",
                    "res/test.rc:2: a resource of this type and name is defined twice"},
        ScriptFault{"131 ICON \"missing.ico\"\n",
                    "res/test.rc:1: cannot read the icon file res/missing.ico"},
        ScriptFault{"/* never closed\n", "res/test.rc:1: unterminated comment"},
        ScriptFault{"1 MENU {\n POPUP \"p\" { MENUITEM \"a\", 1 }\n",
                    "res/test.rc:3: expected POPUP, MENUITEM or END"}),
    FaultName);

TEST(ResourceScript, BrokenIconFileIsReported) {
  rc::CompileResult result = Compile("\n131 ICON \"bad.ico\"\n", {{"res/bad.ico", "BM....."}});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "res/test.rc:2: the icon file is not an .ico file");
}

}  // namespace
