// The tokens of a resource script and a cursor that walks them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

enum class TokenKind { Identifier, Number, String, Comma, Pipe, Open, Close, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;       // an identifier as written
  std::u16string string;  // a string's contents, escapes resolved
  std::uint32_t number = 0;
  bool isLong = false;  // a number written with the L suffix
  int line = 0;
};

// Splits UTF-8 script text into tokens; BEGIN/END and braces are both
// Open/Close. Comments are skipped, and "#pragma code_page(65001)" too (the
// script is always read as UTF-8); any other directive is an error.
std::vector<Token> TokenizeScript(const std::string& text);

class TokenCursor {
 public:
  explicit TokenCursor(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  const Token& Peek() const { return tokens_[position_]; }
  const Token& Next();
  bool AtEnd() const { return Peek().kind == TokenKind::End; }
  // Consumes the next token when it is of this kind.
  bool Accept(TokenKind kind);
  bool AcceptKeyword(const char* keyword);

  const Token& Expect(TokenKind kind, const char* what);
  std::uint32_t ExpectNumber(const char* what, std::uint32_t maximum);
  std::u16string ExpectString(const char* what);
  std::string ExpectIdentifier(const char* what);
  void ExpectComma();

  [[noreturn]] void Fail(const std::string& message) const;

 private:
  std::vector<Token> tokens_;
  std::size_t position_ = 0;
};

}  // namespace rc
