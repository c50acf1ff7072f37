#pragma once
// The leaves of the favourite tree: one setting each as its caption, " : "
// and the value the selected favourite gives it, marked with "*" where the
// favourite itself supplies the value.
#include <optional>
#include <string>

#include "favorite_ini_file.h"
#include "favorite_node.h"
#include "velwin/devmode.h"

namespace Qvpf {

class CNodeItem_Favorite_Number : public CNodeItem_Favorite {
 public:
  using CNodeItem_Favorite::CNodeItem_Favorite;
  std::u16string GetText() override;
};

class CNodeItem_Favorite_PickOne : public CNodeItem_Favorite {
 public:
  using CNodeItem_Favorite::CNodeItem_Favorite;
  std::u16string GetText() override;
};

// Free text; a protected ("Encrypt") text shows one "*" per character.
class CNodeItem_Favorite_Text : public CNodeItem_Favorite {
 public:
  using CNodeItem_Favorite::CNodeItem_Favorite;
  std::u16string GetText() override;
};

// A colour parent (component 0) with its red, green and blue children.
class CNodeItem_Favorite_Color : public CNodeItem_Favorite {
 public:
  CNodeItem_Favorite_Color(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, HWND tree,
                           CFavoriteDataCache* cache, int component)
      : CNodeItem_Favorite(context, data, dialog, std::move(name), tree, cache), component_(component) {}
  std::u16string GetText() override;
  void AddChildren() override;

 protected:
  int component_;
};

// A font parent with its face, style and size children.
class CNodeItem_Favorite_Font : public CNodeItem_Favorite_Color {
 public:
  using CNodeItem_Favorite_Color::CNodeItem_Favorite_Color;
  std::u16string GetText() override;
  void AddChildren() override;

 private:
  std::u16string String(UINT id);
};

class CNodeItem_Favorite_DelayedPrintTime : public CNodeItem_Favorite {
 public:
  using CNodeItem_Favorite::CNodeItem_Favorite;
  std::u16string GetText() override;
};

class CNodeItem_Favorite_SeparatorLocations : public CNodeItem_Favorite {
 public:
  using CNodeItem_Favorite::CNodeItem_Favorite;
  std::u16string GetText() override;
};

// The header and footer font: empty is the default font's name.
class CNodeItem_Favorite_HFFont : public CNodeItem_Favorite {
 public:
  using CNodeItem_Favorite::CNodeItem_Favorite;
  std::u16string GetText() override;
};

// A density step: its caption up to the first line feed, the value in
// decimal.
class CNodeItem_Favorite_Density : public CNodeItem_Favorite {
 public:
  using CNodeItem_Favorite::CNodeItem_Favorite;
  std::u16string GetText() override;
};

// The page order, in the words of a two-up layout while two-up is set.
class CNodeItem_Favorite_ImageOrder : public CNodeItem_Favorite {
 public:
  using CNodeItem_Favorite::CNodeItem_Favorite;
  std::u16string GetText() override;
};

// A colour profile: the file's name while a file is chosen.
class CNodeItem_Favorite_ProfileName : public CNodeItem_Favorite {
 public:
  using CNodeItem_Favorite::CNodeItem_Favorite;
  std::u16string GetText() override;
};

class CNodeItem_Favorite_AppSpecifiedColorWhenOutputColorGray : public CNodeItem_Favorite {
 public:
  using CNodeItem_Favorite::CNodeItem_Favorite;
  std::u16string GetText() override;
};

// The job monitor's setting, shown as the row above.
class CNodeItem_Favorite_UseOskel : public CNodeItem_Favorite_AppSpecifiedColorWhenOutputColorGray {
 public:
  using CNodeItem_Favorite_AppSpecifiedColorWhenOutputColorGray::CNodeItem_Favorite_AppSpecifiedColorWhenOutputColorGray;
};

// The mixed-size partner of the favourite's paper size.
class CNodeItem_Favorite_MixPageSize : public CNodeItem_Favorite {
 public:
  using CNodeItem_Favorite::CNodeItem_Favorite;
  std::u16string GetText() override;
};

// The paper size of a margins entry: only while the favourite specifies
// margins by paper size and the entry holds a size.
class CNodeItem_Favorite_MarginsEntry : public CNodeItem_Favorite {
 public:
  using CNodeItem_Favorite::CNodeItem_Favorite;
  bool Initialize(CToolTip* tooltip) override;
  std::u16string GetText() override;
};

// The margins of every other size: only while the favourite specifies
// margins.
class CNodeItem_Favorite_MarginsEntryOtherSize : public CNodeItem_Favorite {
 public:
  using CNodeItem_Favorite::CNodeItem_Favorite;
  bool Initialize(CToolTip* tooltip) override;
  std::u16string GetText() override;
};

class CSPElement;

// The special pages of the favourite: the parent (no element) stands for
// the tab or dialog and has one child per special page of the favourite's
// list.
class CNodeItem_Favorite_SpecialPages : public CNodeItem_Favorite {
 public:
  CNodeItem_Favorite_SpecialPages(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, HWND tree,
                                  CFavoriteDataCache* cache, const CSPElement* element = nullptr)
      : CNodeItem_Favorite(context, data, dialog, std::move(name), tree, cache), element_(element) {}
  // Kept without children too; dropped only for a feature the model lacks.
  bool Initialize(CToolTip* tooltip) override;
  void AddChildren() override;
  std::u16string GetText() override;

 private:
  const CSPElement* element_;  // in the favourite tree's list model
};

// The value part of a number: measures in the user's unit ("Millimeter" or
// "Inches"; any other gives no number), scales in hundredths, the rest in
// decimal.
std::u16string FavoriteNumberText(const std::string& feature, int value, const std::string& units);
// A number's caption without "%s", "[...]" and line feeds.
std::u16string CleanNumberCaption(std::u16string caption);
// Hours in byte 1, minutes in byte 0, as "9:5"; empty outside a day.
std::u16string DelayedPrintTimeText(int value);

}  // namespace Qvpf
