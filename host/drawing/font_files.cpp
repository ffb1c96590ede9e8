// Fontconfig's answers for the families asked for, and the file that
// remembers them from one start to the next. Its first line names the form;
// then one answer a line, its fields apart by tabs:
//   family, "regular" or "bold", the numbers one space apart (found: 1,
//   or 0 for another family; face index; bold face, 1 or 0; size;
//   modification seconds and nanoseconds), path (the rest of the line)
#include "host/drawing/font_files.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "host/system/device_paths.h"
#include "host/system/regular_files.h"
#include "host/system/shared_library.h"
#include "host/system/text_fields.h"

namespace host {
namespace {

constexpr char kFormLine[] = "wenlox font files 1";
constexpr std::size_t kLargestAnswersFile = std::size_t{64} * 1024;  // a few lines a face
constexpr long kLargestNanoseconds = 999999999;

struct Answer {
  std::string family;
  bool boldAsked = false;
  bool found = false;  // false: fontconfig offered another family
  FaceFile file;       // the file fontconfig answered with, found or not
  long long size = 0;
  long long modifiedSeconds = 0;
  long modifiedNanoseconds = 0;
};

struct Answers {
  bool read = false;    // the file has been read once
  bool learnt = false;  // answers learnt that the file does not hold yet
  bool asked = false;   // fontconfig was asked since the last release
  std::vector<Answer> all;
};

Answers& TheAnswers() {
  static Answers answers;
  return answers;
}

std::string AnswersPath() {
  const std::string folder = CacheFolder();
  return folder.empty() ? folder : folder + "/fonts";
}

// The size and modification time of the file; false when it is not there.
bool NoteFileIdentity(Answer* answer) {
  struct stat status {};
  if (stat(answer->file.path.c_str(), &status) != 0) return false;
  answer->size = status.st_size;
  answer->modifiedSeconds = status.st_mtim.tv_sec;
  answer->modifiedNanoseconds = status.st_mtim.tv_nsec;
  return true;
}

bool StillHolds(const Answer& answer) {
  Answer now = answer;
  return NoteFileIdentity(&now) && now.size == answer.size &&
         now.modifiedSeconds == answer.modifiedSeconds &&
         now.modifiedNanoseconds == answer.modifiedNanoseconds;
}

// The numbers of a line: found, face index, bold face, size, modification
// seconds and nanoseconds, one space apart.
bool ReadNumbers(std::string_view text, Answer* answer) {
  const std::vector<std::string_view> numbers = SplitFields(text, ' ');
  if (numbers.size() != 6) return false;
  const std::optional<int> found = ParseDecimal(numbers[0], 0, 1);
  const std::optional<int> index = ParseDecimal(numbers[1], 0, std::numeric_limits<int>::max());
  const std::optional<int> bold = ParseDecimal(numbers[2], 0, 1);
  const std::optional<long long> size =
      ParseDecimal(numbers[3], 0LL, std::numeric_limits<long long>::max());
  const std::optional<long long> seconds = ParseDecimal<long long>(numbers[4]);
  const std::optional<long> nanoseconds = ParseDecimal(numbers[5], 0L, kLargestNanoseconds);
  if (!found || !index || !bold || !size || !seconds || !nanoseconds) return false;
  answer->found = *found != 0;
  answer->file.index = *index;
  answer->file.bold = *bold != 0;
  answer->size = *size;
  answer->modifiedSeconds = *seconds;
  answer->modifiedNanoseconds = *nanoseconds;
  return true;
}

bool ReadLine(std::string_view line, Answer* answer) {
  const std::vector<std::string_view> fields = SplitFields(line, '\t');
  if (fields.size() != 4 || !ReadNumbers(fields[2], answer)) return false;
  answer->family = fields[0];
  answer->boldAsked = fields[1] == "bold";
  answer->file.path = fields[3];
  return (fields[1] == "bold" || fields[1] == "regular") && !answer->file.path.empty();
}

// The answers of a text in the file's form; none when it has another form,
// and lines that make no sense are passed over.
std::vector<Answer> Decoded(const std::string& text) {
  std::vector<Answer> all;
  const std::vector<std::string_view> lines = TextLines(text);
  if (lines.empty() || lines.front() != kFormLine) return all;
  for (std::size_t next = 1; next < lines.size(); ++next) {
    Answer answer;
    if (ReadLine(lines[next], &answer)) all.push_back(answer);
  }
  return all;
}

void ReadAnswers(Answers* answers) {
  answers->read = true;
  answers->all = Decoded(
      files::ReadRegularFile(AnswersPath(), kLargestAnswersFile, files::Links::Refuse).bytes);
}

bool Encodable(const std::string& text) { return text.find_first_of("\t\n") == std::string::npos; }

// A family or a path with a tab or a line break in it is not written down.
std::string Encoded(const std::vector<Answer>& all) {
  std::string out = std::string(kFormLine) + '\n';
  for (const Answer& answer : all) {
    if (!Encodable(answer.family) || !Encodable(answer.file.path)) continue;
    out += answer.family + '\t' + (answer.boldAsked ? "bold" : "regular") + '\t' +
           (answer.found ? "1 " : "0 ") + std::to_string(answer.file.index) +
           (answer.file.bold ? " 1 " : " 0 ") + std::to_string(answer.size) + ' ' +
           std::to_string(answer.modifiedSeconds) + ' ' +
           std::to_string(answer.modifiedNanoseconds) + '\t' + answer.file.path + '\n';
  }
  return out;
}

// A new file beside the old one replaces it whole, so that a start that
// reads it meanwhile sees the old answers or the new ones.
void WriteAnswers(const std::vector<Answer>& all) {
  const std::string path = AnswersPath();
  if (path.empty() || !MakeParentDirectories(path)) return;
  // A cache lost in a crash only sends the next start to fontconfig again.
  files::ReplaceFile(path, Encoded(all), files::Sync::None);
}

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Fontconfig is needed only when a face's file is not remembered, at a
// first start above all: it is opened then, by the process that asks it,
// not at every exec.
struct FontconfigCalls {
  decltype(&::FcConfigSubstitute) FcConfigSubstitute;
  decltype(&::FcDefaultSubstitute) FcDefaultSubstitute;
  decltype(&::FcFontMatch) FcFontMatch;
  decltype(&::FcInit) FcInit;
  decltype(&::FcPatternAddInteger) FcPatternAddInteger;
  decltype(&::FcPatternAddString) FcPatternAddString;
  decltype(&::FcPatternCreate) FcPatternCreate;
  decltype(&::FcPatternDestroy) FcPatternDestroy;
  decltype(&::FcPatternGetInteger) FcPatternGetInteger;
  decltype(&::FcPatternGetString) FcPatternGetString;
};

// The calls, loaded at the first use; null when the library or one of them
// cannot be found (said on standard error).
const FontconfigCalls* Fontconfig() {
  static FontconfigCalls calls;
  static const bool loaded = [] {
    static SharedLibrary library("libfontconfig.so.1");
    bool all = true;
    all &= library.Load("FcConfigSubstitute", calls.FcConfigSubstitute);
    all &= library.Load("FcDefaultSubstitute", calls.FcDefaultSubstitute);
    all &= library.Load("FcFontMatch", calls.FcFontMatch);
    all &= library.Load("FcInit", calls.FcInit);
    all &= library.Load("FcPatternAddInteger", calls.FcPatternAddInteger);
    all &= library.Load("FcPatternAddString", calls.FcPatternAddString);
    all &= library.Load("FcPatternCreate", calls.FcPatternCreate);
    all &= library.Load("FcPatternDestroy", calls.FcPatternDestroy);
    all &= library.Load("FcPatternGetInteger", calls.FcPatternGetInteger);
    all &= library.Load("FcPatternGetString", calls.FcPatternGetString);
    return all;
  }();
  return loaded ? &calls : nullptr;
}

// Outline formats with Cyrillic come before the Type 1 files.
FcPattern* FamilyPattern(const FontconfigCalls* fc, const std::string& family, bool bold) {
  FcPattern* pattern = fc->FcPatternCreate();
  fc->FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  fc->FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc->FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  fc->FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("CFF"));
  fc->FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ru"));
  fc->FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  fc->FcDefaultSubstitute(pattern);
  return pattern;
}

// Fontconfig's best match for the family; false when it has no file at all.
bool AskFontconfigHere(Answer* answer) {
  const FontconfigCalls* fc = Fontconfig();
  if (fc == nullptr || fc->FcInit() != FcTrue) return false;
  FcPattern* pattern = FamilyPattern(fc, answer->family, answer->boldAsked);
  FcResult result = FcResultNoMatch;
  FcPattern* match = fc->FcFontMatch(nullptr, pattern, &result);
  fc->FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  FcChar8* family = nullptr;
  FcChar8* path = nullptr;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;
  const bool named = fc->FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                     fc->FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (named) {
    fc->FcPatternGetInteger(match, FC_INDEX, 0, &index);
    fc->FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    answer->found = LowerCase(reinterpret_cast<const char*>(family)) == LowerCase(answer->family);
    answer->file =
        FaceFile{reinterpret_cast<const char*>(path), index, weight >= FC_WEIGHT_DEMIBOLD};
  }
  fc->FcPatternDestroy(match);
  return named;
}

// The answers for both weights of the family, in the file's form, into the
// descriptor; then the process ends without a word more: what the program
// has open is not its to finish.
[[noreturn]] void AnswerAndEnd(const std::string& family, int descriptor) {
  std::vector<Answer> found;
  for (const bool bold : {false, true}) {
    Answer answer;
    answer.family = family;
    answer.boldAsked = bold;
    if (AskFontconfigHere(&answer)) found.push_back(answer);
  }
  const std::string text = Encoded(found);
  files::WriteAll(descriptor, text.data(), text.size());
  _exit(0);
}

// Fontconfig's configuration, its caches and the libraries it loads take
// more memory than the whole running program, and none of it is needed
// once the answer is known: a child process asks and hands the answer back,
// so that this process never holds any of it. It answers for both weights
// at once: a face is asked for in the other weight soon after.
std::vector<Answer> AskFontconfig(Answers* answers, const std::string& family) {
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    AnswerAndEnd(family, channel[1]);
  }
  close(channel[1]);
  // An answer cut short or larger than the file may be is no answer.
  std::string text;
  if (child <= 0 || !files::ReadToEnd(channel[0], kLargestAnswersFile, &text) ||
      text.size() > kLargestAnswersFile) {
    text.clear();
  }
  close(channel[0]);
  while (child > 0 && waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  answers->asked = true;
  return Decoded(text);
}

// The remembered answer for the family and weight, asked anew when there
// is none or its file has changed; null when fontconfig has none either.
Answer* Known(Answers* answers, const std::string& family, bool bold) {
  auto known = std::find_if(answers->all.begin(), answers->all.end(), [&](const Answer& answer) {
    return answer.family == family && answer.boldAsked == bold;
  });
  return known == answers->all.end() ? nullptr : &*known;
}

// A fresh answer takes the place of the one remembered for its family and
// weight.
void Remember(Answers* answers, Answer fresh) {
  if (!NoteFileIdentity(&fresh)) return;
  if (Answer* known = Known(answers, fresh.family, fresh.boldAsked)) {
    *known = fresh;
  } else {
    answers->all.push_back(fresh);
  }
  answers->learnt = true;
}

const Answer* AnswerFor(const std::string& family, bool bold) {
  Answers& answers = TheAnswers();
  if (!answers.read) ReadAnswers(&answers);
  if (const Answer* known = Known(&answers, family, bold); known && StillHolds(*known)) {
    return known;
  }
  bool answered = false;
  for (Answer& fresh : AskFontconfig(&answers, family)) {
    answered |= fresh.boldAsked == bold;
    Remember(&answers, std::move(fresh));
  }
  const Answer* known = answered ? Known(&answers, family, bold) : nullptr;
  return known != nullptr && StillHolds(*known) ? known : nullptr;
}

}  // namespace

bool FindFaceFile(const std::string& family, bool bold, FaceFile* file) {
  const Answer* answer = AnswerFor(family, bold);
  if (answer == nullptr || !answer->found) return false;
  *file = answer->file;
  return true;
}

bool ReleaseFontSearch() {
  Answers& answers = TheAnswers();
  if (answers.learnt) WriteAnswers(answers.all);
  answers.learnt = false;
  const bool asked = answers.asked;
  answers.asked = false;
  return asked;
}

}  // namespace host
