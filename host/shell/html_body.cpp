/*
 * Turns a notification's HTML into paragraphs of texts, spaces, breaks and buttons. ParseBody
 * converts the text to UTF-8, has libxml2 build a tree, lets a BodyReader walk it and frees the
 * tree; the pieces hold copies, so nothing points into it afterwards. The walk keeps its own stack
 * of visits, on which the end of a block is an entry too. Empty input, a library that does not
 * load and a failed parse all give an empty list.
 */
#include "host/shell/html_body.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "host/system/shared_library.h"
#include "host/system/utf8.h"

namespace host::html {
namespace {

// Broken markup still gives a tree, nothing is fetched from the network, and the parser prints no
// messages.
constexpr int kParseOptions =
    HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;

// Handed down by value from parent to child, so bold set inside an element ends with it and needs
// no undoing.
struct Style {
  bool bold = false;
  bool centered = false;
};

// A node to visit, or the end of a block whose paragraph closes there.
struct Visit {
  // On a closing visit just style.centered counts: the alignment outside the block, which the text
  // after it returns to.
  xmlNode* node = nullptr;
  Style style;
  bool closesBlock = false;
};

// Compares exactly, which suffices because the HTML parser gives known element names in lower
// case. A document node may have no name, hence the null test.
bool Named(const xmlNode* node, std::initializer_list<const char*> names) {
  const auto* name = reinterpret_cast<const char*>(node->name);
  return name != nullptr && std::any_of(names.begin(), names.end(), [name](const char* one) {
           return std::strcmp(name, one) == 0;
         });
}

// An element's attribute as the parser left it: its value in the text of
// its children. Read from the tree itself, so that the parse, made and freed
// in ParseBody, is all that this file asks of the library.
std::string Attribute(const xmlNode* node, const char* name) {
  // Other kinds of node share just the leading fields of xmlNode and may have no properties to
  // read.
  if (node->type != XML_ELEMENT_NODE) return {};
  for (const xmlAttr* attribute = node->properties; attribute != nullptr;
       attribute = attribute->next) {
    const auto* named = reinterpret_cast<const char*>(attribute->name);
    if (named == nullptr || std::strcmp(named, name) != 0) continue;
    std::string value;
    for (const xmlNode* part = attribute->children; part != nullptr; part = part->next) {
      if (part->content != nullptr) value += reinterpret_cast<const char*>(part->content);
    }
    return value;
  }
  return {};
}

// libxml2 is opened, and its parser set up, by the first body read: most
// runs show no bubble.
struct Parser {
  decltype(&htmlReadMemory) read;
  decltype(&xmlFreeDoc) free;
};

const Parser* TheParser() {
  static Parser parser;
  // Runs once; a failed load is remembered and not tried again. The library object is static too,
  // so that the function pointers stay valid after this returns.
  static const bool loaded = [] {
    static SharedLibrary library("libxml2.so.2");
    decltype(&xmlInitParser) initialise = nullptr;
    bool all = library.Load("xmlInitParser", initialise);
    all &= library.Load("htmlReadMemory", parser.read);
    all &= library.Load("xmlFreeDoc", parser.free);
    if (all) initialise();
    return all;
  }();
  return loaded ? &parser : nullptr;
}

// Ignores the case of the text but not of the word, which must be given in lower case: "CENTER"
// matches "center".
bool SameWord(const std::string& text, const char* word) {
  return text.size() == std::strlen(word) &&
         std::equal(text.begin(), text.end(), word, [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

bool IsWhiteSpace(char32_t character) {
  return character == U' ' || character == U'\t' || character == U'\n' || character == U'\r' ||
         character == U'\f';
}

class BodyReader {
 public:
  std::vector<Paragraph> Read(xmlNode* root) {
    // A stack of its own instead of recursion, so deeply nested markup does not use up the call
    // stack.
    std::vector<Visit> pending{{root, Style{}, false}};
    while (!pending.empty()) {
      const Visit visit = pending.back();
      pending.pop_back();
      if (visit.closesBlock) {
        StartParagraph(visit.style.centered);
      } else {
        Enter(visit, pending);
      }
    }
    // Blocks with nothing in them, and the paragraph opened after the last block, leave empty
    // entries.
    std::erase_if(paragraphs_, [](const Paragraph& paragraph) { return paragraph.pieces.empty(); });
    // Moves the result out, so a reader serves for one Read.
    return std::move(paragraphs_);
  }

 private:
  // Children are visited in order: they go on the stack last first.
  void Enter(const Visit& visit, std::vector<Visit>& pending) {
    xmlNode* node = visit.node;
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      AddText(reinterpret_cast<const char*>(node->content), visit.style.bold);
      return;
    }
    if (node->type != XML_ELEMENT_NODE && node->type != XML_DOCUMENT_NODE &&
        node->type != XML_HTML_DOCUMENT_NODE) {
      return;
    }
    if (Named(node, {"head", "script", "style", "title"})) return;
    if (Named(node, {"br"})) return Add(Piece{PieceKind::Break, {}, false, {}});
    if (Named(node, {"input"})) return AddButton(node);
    Style inner = visit.style;
    if (Named(node, {"b", "strong"})) inner.bold = true;
    if (Named(node, {"p", "div", "center"})) {
      inner.centered = Centered(node, visit.style.centered);
      StartParagraph(inner.centered);
      // Pushed before the children, so it is popped after all of them. In "<p>a</p>b" the visits
      // are a, the closing entry, then b, which thus lands in a paragraph of its own.
      pending.push_back(Visit{node, visit.style, true});
    }
    std::vector<xmlNode*> children;
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
      children.push_back(child);
    }
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      pending.push_back(Visit{*child, inner, false});
    }
  }

  // The block's own align wins over what surrounds it: align="right" inside a center element is
  // not centred. Without a known value the outer setting holds.
  static bool Centered(xmlNode* block, bool outside) {
    if (Named(block, {"center"})) return true;
    const std::string align = Attribute(block, "align");
    if (SameWord(align, "center")) return true;
    if (SameWord(align, "left") || SameWord(align, "right")) return false;
    return outside;
  }

  // An empty last paragraph is used again, so "<div><p>x" opens one paragraph, not two, with the
  // alignment of the inner block.
  void StartParagraph(bool centered) {
    if (paragraphs_.empty() || !paragraphs_.back().pieces.empty()) paragraphs_.emplace_back();
    paragraphs_.back().centered = centered;
  }

  std::vector<Piece>& Pieces() {
    if (paragraphs_.empty()) paragraphs_.emplace_back();
    return paragraphs_.back().pieces;
  }

  void Add(Piece piece) { Pieces().push_back(std::move(piece)); }

  void AddButton(xmlNode* input) {
    // Other kinds of input, and those without a type, add nothing.
    if (!SameWord(Attribute(input, "type"), "button")) return;
    std::u32string label = CodePointsOfUtf8(Attribute(input, "value"));
    std::replace_if(label.begin(), label.end(), IsWhiteSpace, U' ');
    Add(Piece{PieceKind::Button, label, false, FromUtf8(Attribute(input, "name"))});
  }

  // White space is one Space, and none at the start of a paragraph or line.
  void AddText(const char* content, bool bold) {
    if (content == nullptr) return;
    for (const char32_t character : CodePointsOfUtf8(content)) {
      // Fetched again for each character, since adding a piece may move the others. The last piece
      // can come from an earlier node, so text and spaces join across tags: "a  <b> b</b>" gives
      // the text a, one Space and a bold b.
      std::vector<Piece>& pieces = Pieces();
      const Piece* last = pieces.empty() ? nullptr : &pieces.back();
      if (IsWhiteSpace(character)) {
        if (last != nullptr && last->kind != PieceKind::Space && last->kind != PieceKind::Break) {
          pieces.push_back(Piece{PieceKind::Space, {}, bold, {}});
        }
      } else if (last != nullptr && last->kind == PieceKind::Text && last->bold == bold) {
        pieces.back().text += character;
      } else {
        pieces.push_back(Piece{PieceKind::Text, std::u32string(1, character), bold, {}});
      }
    }
  }

  std::vector<Paragraph> paragraphs_;
};

}  // namespace

std::vector<Paragraph> ParseBody(std::u16string_view html) {
  const std::string bytes = ToUtf8(html);
  if (bytes.empty()) return {};
  const Parser* parser = TheParser();
  if (parser == nullptr) return {};
  // The parser takes its length as an int, so anything beyond INT_MAX bytes is cut off.
  const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
  htmlDocPtr document = parser->read(bytes.data(), size, nullptr, "UTF-8", kParseOptions);
  if (document == nullptr) return {};
  // A libxml2 document starts with the same fields as a node, so the walk can begin at the
  // document itself.
  std::vector<Paragraph> paragraphs = BodyReader().Read(reinterpret_cast<xmlNode*>(document));
  parser->free(document);
  return paragraphs;
}

}  // namespace host::html
