#pragma once
// engine/ui/Text.h — a label: a string drawn inside the element's rectangle.
//
// The text is laid out in the element's local units (the font size too), so it scales with the
// canvas and with the element's own scale and turns with its rotation. The colour is the
// graphic's colour. Text is not a raycast target unless the template asks for it, so a label on
// a button never steals the button's press. A text too long for its rectangle is drawn smaller,
// just enough to fit ("LEVEL 12345" in a badge made for "LEVEL 1"), never below a quarter of its
// font size.
//
// Links: <link="address">words</link> in the text marks those words as a link (LinkedText.h).
// The tags are not drawn and the words are underlined, so a player sees what can be tapped;
// LinkAt finds the link under a finger, from the same layout the text is drawn with. Clicks reach
// a text only when it is a raycast target ("raycastTarget": true).
//
// JSON: { "type": "Text", "text": "Sell", "fontSize": 48, "color": [1, 1, 1, 1],
//         "alignment": "MiddleCenter", "bold": false, "wrap": true, "lineSpacing": 1 }
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Rect2D.h"
#include "engine/render/TextStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LinkedText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Text : public Graphic {
 public:
  Text();

  const std::string& GetText() const { return _text; }  // as set, link tags included
  void SetText(std::string text);
  // What is drawn: the text without its link tags.
  const std::string& ShownText() const { return _hasMarkup ? _shown : _text; }
  const std::vector<TextLink>& Links() const { return _links; }
  // The link under a screen point, or null.
  const TextLink* LinkAt(const glm::vec2& screenPoint) const;
  // The rectangles a link covers as the text is placed now, one per line it reaches.
  std::vector<UiRect> LinkRects(const TextLink& link) const;
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size);  // sizes <= 0 are ignored
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
  FontStyle GetFontStyle() const { return _fontStyle; }
  void SetFontStyle(FontStyle style) { _fontStyle = style; }
  bool Wrap() const { return _wrap; }
  void SetWrap(bool wrap) { _wrap = wrap; }
  float LineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float spacing) { _lineSpacing = spacing; }

  // The style the text is drawn with, before the canvas groups' alpha.
  TextStyle Style() const;
  // Width and height the text takes at its font size, wrapped to the rectangle's width when
  // wrapping; in the element's local units.
  glm::vec2 PreferredSize() const;
  // The size the text is drawn with in a rectangle of that size: its font size, or smaller to fit.
  float FittedFontSize(const glm::vec2& box) const;

  void Draw(const UiRect& rect, float groupAlpha) const override;
  void ReadFields(FieldReader& fields) override;

 private:
  void ParseLinks();
  // A link's rectangles in the element's local units, for a text drawn at fontSize in rect.
  void LinkSpans(const UiRect& rect, float fontSize, const TextLink& link, std::vector<Rect2D>& out) const;
  void DrawLinkUnderlines(const UiRect& rect, float fontSize, const glm::vec4& color) const;

  std::string _text;
  std::string _shown;  // _text without its link tags, when it has any
  bool _hasMarkup = false;
  std::vector<TextLink> _links;
  float _fontSize = 32.0f;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  FontStyle _fontStyle = FontStyle::Regular;
  bool _wrap = true;
  float _lineSpacing = 1.0f;
};

}  // namespace engine
