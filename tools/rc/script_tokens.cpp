/*
 * Splits script text into tokens in one pass and lets the statement readers walk them. The Lexer
 * skips blanks, comments and the one known directive before each token, stamps the token with its
 * line, and closes the list with an End token. TokenCursor depends on that End token: it never
 * moves past it, so peeking needs no bounds check. Faults in the text and unmet expectations alike
 * are thrown as ScriptError with a line.
 */
#include "tools/rc/script_tokens.h"

#include <cctype>

#include "tools/rc/script_error.h"

namespace rc {

namespace {

bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentifierPart(char c) {
  return IsIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

class Lexer {
 public:
  explicit Lexer(const std::string& text) : text_(text) {}

  std::vector<Token> Run() {
    std::vector<Token> tokens;
    for (;;) {
      SkipBlanksAndComments();
      Token token;
      token.line = line_;
      // The token still has its default kind, End, and now carries the last line, so a script that
      // breaks off is reported there.
      if (position_ >= text_.size()) {
        tokens.push_back(token);
        return tokens;
      }
      ReadToken(token);
      tokens.push_back(std::move(token));
    }
  }

 private:
  // Past the end this gives a zero character, which matches no token, so lookahead needs no bounds
  // check of its own.
  char At(std::size_t offset = 0) const {
    return position_ + offset < text_.size() ? text_[position_ + offset] : '\0';
  }

  // Line comments and directives stop in front of their newline, so that the branch for '\n'
  // counts it. A '#' that is not first on its line is left to ReadToken, which rejects it.
  void SkipBlanksAndComments() {
    while (position_ < text_.size()) {
      char c = At();
      if (c == '\n') {
        ++line_;
        ++position_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++position_;
      } else if (c == '/' && At(1) == '/') {
        while (position_ < text_.size() && At() != '\n') ++position_;
      } else if (c == '/' && At(1) == '*') {
        SkipBlockComment();
      } else if (c == '#' && AtLineStart()) {
        ReadDirective();
      } else {
        return;
      }
    }
  }

  bool AtLineStart() const {
    for (std::size_t i = position_; i > 0; --i) {
      char before = text_[i - 1];
      if (before == '\n') return true;
      if (before != ' ' && before != '\t') return false;
    }
    return true;
  }

  void SkipBlockComment() {
    int startLine = line_;
    position_ += 2;
    while (position_ < text_.size() && !(At() == '*' && At(1) == '/')) {
      if (At() == '\n') ++line_;
      ++position_;
    }
    if (position_ >= text_.size()) throw ScriptError(startLine, "unterminated comment");
    position_ += 2;
  }

  // All white space is dropped before the comparison, so spacing inside the directive and a
  // carriage return at its end do not matter. Anything else on the line, even a comment, makes it
  // unsupported.
  void ReadDirective() {
    std::string directive;
    while (position_ < text_.size() && At() != '\n') {
      if (!std::isspace(static_cast<unsigned char>(At()))) directive += At();
      ++position_;
    }
    if (directive != "#pragmacode_page(65001)") {
      throw ScriptError(line_, "unsupported directive (only #pragma code_page(65001) is known)");
    }
  }

  void ReadToken(Token& token) {
    char c = At();
    if (c == '"') return ReadString(token);
    if (std::isdigit(static_cast<unsigned char>(c))) return ReadNumber(token);
    if (IsIdentifierStart(c)) return ReadIdentifier(token);
    ++position_;
    switch (c) {
      case ',':
        token.kind = TokenKind::Comma;
        return;
      case '|':
        token.kind = TokenKind::Pipe;
        return;
      case '{':
        token.kind = TokenKind::Open;
        return;
      case '}':
        token.kind = TokenKind::Close;
        return;
      default:
        throw ScriptError(line_, std::string("unexpected character '") + c + "'");
    }
  }

  // BEGIN and END are recognised in upper case only; "Begin" stays an ordinary identifier.
  void ReadIdentifier(Token& token) {
    while (IsIdentifierPart(At())) token.text += text_[position_++];
    token.kind = TokenKind::Identifier;
    if (token.text == "BEGIN") token.kind = TokenKind::Open;
    if (token.text == "END") token.kind = TokenKind::Close;
  }

  // Hexadecimal digits are collected in either base and checked against the base afterwards, so
  // "1F" is malformed while "0x1F" gives 1 * 16 + 15 = 31. "0x" alone fails for lack of digits,
  // and "12Lx" because a letter follows the suffix.
  void ReadNumber(Token& token) {
    std::string digits;
    int base = 10;
    if (At() == '0' && (At(1) == 'x' || At(1) == 'X')) {
      base = 16;
      position_ += 2;
    }
    while (std::isxdigit(static_cast<unsigned char>(At()))) digits += text_[position_++];
    if (At() == 'L' || At() == 'l') {
      token.isLong = true;
      ++position_;
    }
    if (digits.empty() || IsIdentifierPart(At())) throw ScriptError(line_, "malformed number");
    std::uint64_t value = 0;
    for (char digit : digits) {
      int digitValue = std::isdigit(static_cast<unsigned char>(digit))
                           ? digit - '0'
                           : std::tolower(static_cast<unsigned char>(digit)) - 'a' + 10;
      if (digitValue >= base) throw ScriptError(line_, "malformed number");
      value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digitValue);
      // Checked after each digit: the value stays within 32 bits before the next multiplication,
      // so the 64-bit arithmetic cannot overflow however long the number is.
      if (value > 0xFFFFFFFFu) throw ScriptError(line_, "number too large");
    }
    token.kind = TokenKind::Number;
    token.number = static_cast<std::uint32_t>(value);
  }

  // A doubled quote stands for one quote, so "a""b" reads as a"b. Bytes are collected first and
  // decoded together, because a character may span several of them. A string cannot run over a
  // line end.
  void ReadString(Token& token) {
    int startLine = line_;
    ++position_;
    std::string bytes;
    for (;;) {
      if (position_ >= text_.size() || At() == '\n') {
        throw ScriptError(startLine, "unterminated string");
      }
      char c = text_[position_++];
      if (c == '"' && At() == '"') {
        bytes += '"';
        ++position_;
      } else if (c == '"') {
        break;
      } else if (c == '\\') {
        bytes += ReadEscape();
      } else {
        bytes += c;
      }
    }
    token.kind = TokenKind::String;
    token.string = DecodeUtf8(bytes);
  }

  char ReadEscape() {
    char c = At();
    ++position_;
    switch (c) {
      case 'n':
        return '\n';
      case 't':
        return '\t';
      case '\\':
        return '\\';
      case '"':
        return '"';
      default:
        throw ScriptError(line_, "unsupported escape in string");
    }
  }

  // The lead byte tells how many continuation bytes follow. For C3 A9 that is one: C3 & 1F = 3,
  // then 3 << 6 | 29 = E9, a single unit. Codes from 10000 up become a surrogate pair: 1F600 less
  // 10000 is F600, which gives D83D and DE00.
  std::u16string DecodeUtf8(const std::string& bytes) const {
    std::u16string units;
    for (std::size_t i = 0; i < bytes.size();) {
      unsigned char lead = static_cast<unsigned char>(bytes[i]);
      int extra = lead < 0x80           ? 0
                  : (lead >> 5) == 0x6  ? 1
                  : (lead >> 4) == 0xE  ? 2
                  : (lead >> 3) == 0x1E ? 3
                                        : -1;
      // The negative case must be tested first, since its cast to size_t would be huge. The rest
      // makes sure that all continuation bytes lie within the string.
      if (extra < 0 || bytes.size() - i <= static_cast<std::size_t>(extra)) {
        throw ScriptError(line_, "string is not valid UTF-8");
      }
      // An ASCII byte is kept whole, as the mask would strip its bit 6 and turn 'A' (41) into 1.
      std::uint32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
      for (int k = 1; k <= extra; ++k) {
        unsigned char next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) throw ScriptError(line_, "string is not valid UTF-8");
        code = (code << 6) | (next & 0x3Fu);
      }
      i += static_cast<std::size_t>(extra) + 1;
      if (code >= 0x10000) {
        code -= 0x10000;
        units += static_cast<char16_t>(0xD800 + (code >> 10));
        units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
      } else {
        units += static_cast<char16_t>(code);
      }
    }
    return units;
  }

  const std::string& text_;
  std::size_t position_ = 0;
  int line_ = 1;
};

std::string Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::Identifier:
      return "'" + token.text + "'";
    case TokenKind::Number:
      return "number " + std::to_string(token.number);
    case TokenKind::String:
      return "a string";
    case TokenKind::Comma:
      return "','";
    case TokenKind::Pipe:
      return "'|'";
    case TokenKind::Open:
      return "BEGIN";
    case TokenKind::Close:
      return "END";
    case TokenKind::End:
      return "the end of the script";
  }
  return "a token";
}

}  // namespace

std::vector<Token> TokenizeScript(const std::string& text) { return Lexer(text).Run(); }

// At the End token this returns it again without advancing. The reference stays valid while the
// cursor moves on, because the token list does not change after construction.
const Token& TokenCursor::Next() {
  const Token& token = tokens_[position_];
  if (token.kind != TokenKind::End) ++position_;
  return token;
}

bool TokenCursor::Accept(TokenKind kind) {
  if (Peek().kind != kind) return false;
  Next();
  return true;
}

bool TokenCursor::AcceptKeyword(const char* keyword) {
  if (Peek().kind != TokenKind::Identifier || Peek().text != keyword) return false;
  Next();
  return true;
}

// On a mismatch nothing is consumed, so Fail reports the line of the offending token.
const Token& TokenCursor::Expect(TokenKind kind, const char* what) {
  if (Peek().kind != kind) Fail(std::string("expected ") + what + ", found " + Describe(Peek()));
  return Next();
}

// The maximum itself is allowed. The range fault uses the number's own line, since the cursor has
// already moved on and Fail would take the next token's.
std::uint32_t TokenCursor::ExpectNumber(const char* what, std::uint32_t maximum) {
  const Token& token = Expect(TokenKind::Number, what);
  if (token.number > maximum) {
    throw ScriptError(token.line, std::string(what) + " is out of range");
  }
  return token.number;
}

std::u16string TokenCursor::ExpectString(const char* what) {
  return Expect(TokenKind::String, what).string;
}

std::string TokenCursor::ExpectIdentifier(const char* what) {
  return Expect(TokenKind::Identifier, what).text;
}

void TokenCursor::ExpectComma() { Expect(TokenKind::Comma, "','"); }

void TokenCursor::Fail(const std::string& message) const {
  throw ScriptError(Peek().line, message);
}

}  // namespace rc
