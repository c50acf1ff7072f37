// The core's tree-view page as a plug-in sees it: its option items shown
// as a tree, the user's changes written into them, and the plug-in's
// callback told why, in order.
#include "coredriver/ui/tree_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controls/controls_test_util.h"
#include "coredriver/ui/com_prop_sheet.h"
#include "velwin/commctrl.h"
#include "velwin/icon.h"
#include "velwin/imagelist.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/ui_driver.h"

namespace velwin::coredriver {
namespace {

using Lines = std::vector<std::string>;

// Copies unit by unit, so it is right for ASCII text alone, which is what the names and values
// here are.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// A plug-in's advanced page: a heading, two list items, a number, an item
// with an extension check box, one with an extension push button, and a
// push button.
struct Plugin {
  // The records point at one another by address: items at types, types at values, ui at items and
  // at this object through UserData. A copied or moved Plugin would still point into the old one,
  // so build it where it will be used.
  OPTPARAM paper[3]{};
  OPTPARAM onoff[2]{};
  OPTPARAM copies[2]{};
  OPTPARAM push[1]{};
  OPTTYPE paper_type{}, onoff_type{}, copies_type{}, push_type{}, scale_type{};
  EXTCHKBOX ecb{};
  EXTPUSH ext{};
  OPTITEM items[7]{};
  DLGPAGE page{};
  COMPROPSHEETUI ui{};
  // One line per callback, oldest first, until Take() empties it.
  Lines heard;
  // What the callback does besides recording (its answer).
  std::function<LONG(CPSUICBPARAM*)> answer;

  // Static because the record holds a plain function pointer; UserData leads back to the Plugin.
  // It writes one line, such as "selchanged Paper Size old=0 now=1", and checks that the call
  // carries this plug-in's own records.
  static LONG APIENTRY Callback(CPSUICBPARAM* cb) {
    auto* self = reinterpret_cast<Plugin*>(cb->UserData);
    // Indexed by the reason's number, so the order must follow the CPSUICB_REASON_ values from 0
    // (a changed selection) to 11 (the page losing activation).
    static const char* const kReasons[] = {"selchanged", "pushbutton", "ecbchanged", "dlgproc",   "undo",      "extpush",
                                           "applynow",   "setfocus",   "reverted",   "about",     "setactive", "killactive"};
    // A reason past the table is written as its number, "reason12" for 12, so it shows up in a
    // failed comparison instead of reading past the array.
    std::string line = cb->Reason < std::size(kReasons) ? kReasons[cb->Reason] : "reason" + std::to_string(cb->Reason);
    // These three reasons concern the page as a whole, so their lines carry no item name.
    const bool about_an_item = cb->Reason != CPSUICB_REASON_APPLYNOW && cb->Reason != CPSUICB_REASON_SETACTIVE &&
                               cb->Reason != CPSUICB_REASON_KILLACTIVE;
    if (about_an_item) line += " " + Narrow(reinterpret_cast<const char16_t*>(cb->pCurItem->pName));
    // Read for every reason, the page-wide ones included, so pCurItem has to point at an item in
    // all of them. A heading has no type, hence the null test below.
    const OPTTYPE* type = cb->pCurItem->pOptType;
    // An edit box keeps its value in pSel, which shares its storage with Sel; printing Sel would
    // show part of a pointer.
    if (cb->Reason == CPSUICB_REASON_SEL_CHANGED && type && type->Type == TVOT_EDITBOX)
      line += " now=\"" + Narrow(reinterpret_cast<const char16_t*>(cb->pCurItem->pSel)) + "\"";
    else if (cb->Reason == CPSUICB_REASON_SEL_CHANGED || cb->Reason == CPSUICB_REASON_APPLYNOW)
      line += " old=" + std::to_string(cb->OldSel) + " now=" + std::to_string(cb->pCurItem->Sel);
    // Recorded before the answer runs, so the line shows the item as the page handed it over, not
    // as the answer leaves it.
    self->heard.push_back(line);
    EXPECT_EQ(cb->cbSize, sizeof(CPSUICBPARAM));
    EXPECT_EQ(cb->pOptItem, self->ui.pOptItem);
    EXPECT_EQ(cb->cOptItem, self->ui.cOptItem);
    EXPECT_NE(cb->hDlg, nullptr);
    return self->answer ? self->answer(cb) : CPSUICB_ACTION_NONE;
  }

  // The cast is there because the record's text field is not const. The text itself is a literal
  // and must not be written to. Style, flags and icon stay zero unless the caller sets them
  // afterwards.
  static void Param(OPTPARAM* p, const char16_t* text) {
    p->cbSize = sizeof *p;
    p->pData = const_cast<LPWSTR>(text);
  }
  // `count` must not exceed the values behind `params`, since nothing else tells a reader where
  // the array ends.
  static void Type(OPTTYPE* t, BYTE type, OPTPARAM* params, WORD count) {
    t->cbSize = sizeof *t;
    t->Type = type;
    t->Count = count;
    t->pOptParam = params;
  }
  // Assigns Flags and Sel outright, so anything extra, such as an extension flag or an edit box's
  // pSel, has to be set after this call. What Sel means depends on the type: an index for a list,
  // the number itself for an up-down.
  static void Item(OPTITEM* it, BYTE level, const char16_t* name, OPTTYPE* type, LONG sel) {
    it->cbSize = sizeof *it;
    it->Level = level;
    it->Flags = OPTIF_CALLBACK;
    it->pName = const_cast<LPWSTR>(name);
    it->pOptType = type;
    it->Sel = sel;
  }

  // Builds the default page: two headings at level 0, each followed by its items at level 1. An
  // item belongs to the nearest earlier item of a lower level, so the order of the array makes the
  // tree.
  Plugin() {
    Param(&paper[0], u"Letter");
    Param(&paper[1], u"A4");
    Param(&paper[2], u"Legal");
    Type(&paper_type, TVOT_COMBOBOX, paper, 3);
    Param(&onoff[0], u"Off");
    Param(&onoff[1], u"On");
    Type(&onoff_type, TVOT_LISTBOX, onoff, 2);
    // An up-down takes two values: the first is the word shown after the number, the second the
    // range, its low end in IconID and its high end in lParam. Here the count runs from 1 to 999,
    // and Sel 1 reads "1 copies".
    Param(&copies[0], u"copies");
    Param(&copies[1], nullptr);
    copies[1].IconID = 1;
    copies[1].lParam = 999;
    Type(&copies_type, TVOT_UDARROW, copies, 2);
    Param(&push[0], nullptr);
    // The button has no value of its own; this style makes a press reach the callback as
    // "pushbutton".
    push[0].Style = PUSHBUTTON_TYPE_CALLBACK;
    Type(&push_type, TVOT_PUSHBUTTON, push, 1);
    // A ticked extension adds its separator and checked name to the item's value: "On" becomes
    // "On, Stapled". The title is the label of the box itself.
    ecb.cbSize = sizeof ecb;
    ecb.pTitle = const_cast<LPWSTR>(u"Staple");
    ecb.pSeparator = const_cast<LPWSTR>(u", ");
    ecb.pCheckedName = const_cast<LPWSTR>(u"Stapled");
    ext.cbSize = sizeof ext;
    ext.pTitle = const_cast<LPWSTR>(u"Settings");
    Item(&items[0], 0, u"Paper/Output", nullptr, 0);
    Item(&items[1], 1, u"Paper Size", &paper_type, 0);
    Item(&items[2], 1, u"Copy Count", &copies_type, 1);
    Item(&items[3], 0, u"Document Options", nullptr, 0);
    // Shares onoff_type with Secure Print below. That works because the choice is kept in each
    // item's Sel, not in the type, but a change to the type reaches both items.
    Item(&items[4], 1, u"Print Optimizations", &onoff_type, 1);
    items[4].pExtChkBox = &ecb;
    Item(&items[5], 1, u"Secure Print", &onoff_type, 0);
    // pExtPush and pExtChkBox share one field, and this flag says which of them it holds. It is
    // added with |= to keep the OPTIF_CALLBACK that Item() set.
    items[5].Flags |= OPTIF_EXT_IS_EXTPUSH;
    items[5].pExtPush = &ext;
    Item(&items[6], 1, u"Defaults", &push_type, 0);
    page.cbSize = sizeof page;
    page.pTabName = const_cast<LPWSTR>(u"Advanced");
    page.DlgTemplateID = DP_STD_TREEVIEWPAGE;
    ui.cbSize = sizeof ui;
    // The update permission is what lets the user change values;
    // WithoutPermissionValuesCannotBeChanged leaves it out.
    ui.Flags = CPSUIF_UPDATE_PERMISSION | CPSUIF_ABOUT_CALLBACK;
    ui.UserData = reinterpret_cast<ULONG_PTR>(this);
    ui.pfnCallBack = Callback;
    ui.pOptItem = items;
    // Has to match the length of `items`; UseValueItems() replaces the array and the count
    // together.
    ui.cOptItem = 7;
    ui.pDlgPage = &page;
    ui.cDlgPage = 1;
    // The text of the tree's root, under which the level 0 items hang.
    ui.pOptItemName = const_cast<LPWSTR>(u"Corvus Advanced Document Settings");
  }
  // Hands over the lines and leaves the list empty, so the next call returns just what was heard
  // in between.
  Lines Take() { return std::exchange(heard, {}); }
  // Headings that name the sheet's own icons, which the plug-in does not
  // carry: its folder and its settings picture.
  void UseHeadingIcons() {
    items[0].Sel = 64077;
    items[3].Sel = 64066;
  }

  // A page of the value controls instead: a heading, a job name of at most
  // eight characters, a check box and a print quality of three states, the
  // best one not to be had, each state with its icon.
  OPTPARAM name[2]{};
  OPTPARAM collate[1]{};
  OPTPARAM quality[3]{};
  OPTTYPE name_type{}, collate_type{}, quality_type{};
  OPTITEM values[4]{};
  // Eight characters and the ending null. The page writes the user's text straight into it.
  char16_t buffer[9] = u"Report";
  // Points ui at the other set of items, so call it before the page is added.
  void UseValueItems() {
    Param(&name[0], u"(job)");
    Param(&name[1], nullptr);
    // The size is in bytes with the null counted: 9 units of 2 bytes make 18, which leaves room
    // for 8 characters.
    name[1].IconID = sizeof buffer;
    Type(&name_type, TVOT_EDITBOX, name, 2);
    Param(&collate[0], nullptr);
    Type(&collate_type, TVOT_CHKBOX, collate, 1);
    Param(&quality[0], u"Draft");
    Param(&quality[1], u"Normal");
    Param(&quality[2], u"Best");
    quality[2].Flags = OPTPF_DISABLED;
    // Stock system icons are shared, so nobody has to destroy them.
    const LPCWSTR icons[] = {IDI_INFORMATION, IDI_WARNING, IDI_ERROR};
    for (int i = 0; i < 3; ++i) {
      // IconID normally holds a resource number. Here it holds an icon handle, and the flag set on
      // the next line says so; that line uses |= so that Best stays disabled.
      quality[i].IconID = reinterpret_cast<ULONG_PTR>(LoadIconW(nullptr, icons[i]));
      quality[i].Flags |= OPTPF_ICONID_AS_HICON;
    }
    Type(&quality_type, TVOT_NSTATES_EX, quality, 3);
    Item(&values[0], 0, u"Job", nullptr, 0);
    Item(&values[1], 1, u"Job Name", &name_type, 0);
    // Must follow Item(), whose Sel = 0 writes to the same storage and would wipe the pointer.
    values[1].pSel = reinterpret_cast<LPWSTR>(buffer);
    Item(&values[2], 1, u"Collate", &collate_type, 0);
    Item(&values[3], 1, u"Quality", &quality_type, 1);
    ui.pOptItem = values;
    ui.cOptItem = 4;
  }
};

// The tests add plugin_ to a local ComPropSheet, then Show() runs a lambda on the open sheet's
// window. The sheet is local to the test body and plugin_ a member, so the records outlive the
// sheet as the page demands.
class TreePageTest : public testing::ControlTest {
 protected:
  // Adds the page through the same callback entry a plug-in would use. Success is a page handle
  // and a result of 1; ExpectRefused() checks the opposite, 0 and -1.
  HANDLE Add(ComPropSheet& sheet) {
    LONG result = 0;
    auto page = reinterpret_cast<HANDLE>(ComPropSheet::Callback(sheet.Handle(), CPSFUNC_ADD_PCOMPROPSHEETUIW,
                                                                reinterpret_cast<LPARAM>(&plugin_.ui),
                                                                reinterpret_cast<LPARAM>(&result)));
    EXPECT_NE(page, nullptr) << GetLastError();
    EXPECT_EQ(result, 1);
    return page;
  }
  // Asked anew each time, because the page's window goes away with the sheet; a null answer then
  // means that no page is open.
  static HWND Page(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
  static HWND Tree(HWND sheet) { return GetDlgItem(Page(sheet), kTreePageTree); }
  // Null if the page has no control of that id, and the IsWindow... queries answer FALSE for null.
  static HWND Control(HWND sheet, int id) { return GetDlgItem(Page(sheet), id); }

  // One line per item in tree order, indented two spaces a level: the root has none, a heading
  // two, its items four.
  static std::vector<std::string> TreeTexts(HWND tree) { return testing::TreeItemTexts(tree); }

  // Clicks the tree's item whose text starts with `start`.
  static bool ClickItem(HWND sheet, const std::string& start) {
    // A prefix is enough, and needed, since an item's text also carries its value, which changes:
    // "Paper Size" finds both "Paper Size: Letter" and "Paper Size: A4".
    return testing::ClickTreeItem(Tree(sheet), std::u16string(start.begin(), start.end()));
  }

  // A user's step and what the plug-in hears of it.
  struct Step {
    const char* step;
    std::function<void(HWND)> act;
    // Compared whole and in order; an empty list claims that the plug-in hears nothing.
    Lines heard;
  };
  // Works the steps on the open sheet; the tree's texts after the last one
  // that left the page open, and how the sheet ended.
  template <size_t N>
  INT_PTR Work(ComPropSheet& sheet, const Step (&steps)[N], Lines* texts) {
    // The steps run in turn on one sheet, each starting from the state the last one left, so they
    // cannot be reordered freely.
    return sheet.Show(parent_, u"Corvus Printing Preferences", [&](HWND s) {
      for (const Step& step : steps) {
        SCOPED_TRACE(step.step);
        // An ASSERT in a step leaves that step's function alone; the steps after it still run.
        step.act(s);
        // Take() empties the list even on a mismatch, so a failed step does not spill its lines
        // into the next comparison.
        EXPECT_EQ(plugin_.Take(), step.heard);
        // After OK the window may be gone. The texts then stay as they were after the last step
        // with an open page.
        if (IsWindow(s) && Page(s)) *texts = TreeTexts(Tree(s));
      }
    });
  }

  // The core refuses the plug-in's page: no page is added, with the error.
  static void ExpectRefused(Plugin& p, DWORD error) {
    // The sheet starts without pages, so the count of 0 at the end shows that the refusal left
    // nothing behind.
    ComPropSheet sheet(nullptr);
    LONG result = 0;
    // Cleared first so that an error left by an earlier call cannot pass for this one.
    SetLastError(0);
    EXPECT_EQ(ComPropSheet::Callback(sheet.Handle(), CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&p.ui),
                                     reinterpret_cast<LPARAM>(&result)),
              0);
    EXPECT_EQ(GetLastError(), error);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ComPropSheet::Callback(sheet.Handle(), CPSFUNC_GET_PAGECOUNT, 0, 0), 0);
  }

  // Built afresh for each test, since the framework makes a new fixture object every time. Tests
  // alter it before Add().
  Plugin plugin_;
};

// An item reads "name: value", the up-down's value being its number and word, "1 copies". Headings
// and the push button have no value and so no colon. All sit one level deeper than their Level
// because of the root.
TEST_F(TreePageTest, ItemsMakeTheTreeByLevel) {
  ComPropSheet sheet(nullptr);
  Add(sheet);
  sheet.Show(parent_, u"Corvus Printing Preferences", [&](HWND s) {
    EXPECT_EQ(TreeTexts(Tree(s)), (Lines{"Corvus Advanced Document Settings", "  Paper/Output", "    Paper Size: Letter",
                                         "    Copy Count: 1 copies", "  Document Options",
                                         "    Print Optimizations: On", "    Secure Print: Off", "    Defaults"}));
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(s, PSM_GETTABCONTROL, 0, 0));
    WCHAR title[32]{};
    TCITEMW tab{};
    // The tab control copies the title into the caller's buffer, at most cchTextMax units with the
    // null, so the buffer and its length must be set before asking.
    tab.mask = TCIF_TEXT;
    tab.pszText = title;
    tab.cchTextMax = 32;
    SendMessageW(tabs, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tab));
    EXPECT_EQ(Narrow(title), "Advanced");
  });
}

// A heading (an item without values) shows the icon its Sel names: the
// sheet's own folder and settings pictures, each its own image; a number
// that is no icon anywhere shows none.
TEST_F(TreePageTest, HeadingsShowTheIconsTheyName) {
  plugin_.UseHeadingIcons();
  // Taking the type away turns the push button into a heading, whose Sel is then read as an icon
  // number.
  plugin_.items[6].pOptType = nullptr;  // "Defaults" as a heading of an unknown icon
  plugin_.items[6].Sel = 12345;
  ComPropSheet sheet(nullptr);
  Add(sheet);
  sheet.Show(parent_, u"Corvus Printing Preferences", [&](HWND s) {
    HWND tree = Tree(s);
    std::map<std::string, int> image;
    // Goes along the siblings in the loop and down to the children by calling itself, which is why
    // it is a std::function and not a plain lambda. A null item ends either way.
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM at) {
      for (; at; at = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(at)))) {
        WCHAR text[64]{};
        TVITEMW item{};
        item.mask = TVIF_TEXT | TVIF_IMAGE;
        item.hItem = at;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        image[Narrow(text)] = item.iImage;
        walk(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(at))));
      }
    };
    walk(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
    // Has to come first: operator[] on a missing name would insert 0, and the checks for an image
    // of 0 or more would pass for a heading that is not there.
    ASSERT_TRUE(image.count("Paper/Output") && image.count("Document Options") && image.count("Defaults"));
    EXPECT_GE(image["Paper/Output"], 0);
    EXPECT_GE(image["Document Options"], 0);
    EXPECT_NE(image["Paper/Output"], image["Document Options"]);
    EXPECT_EQ(image["Defaults"], -1);
    auto list = reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
    ASSERT_NE(list, nullptr);
    // One image for each of the two known icons; the unknown number adds none.
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
  });
}

// Each step a user takes, and what the plug-in hears of it.
TEST_F(TreePageTest, CallbackReasonsInTheOrderTheUserCausesThem) {
  ComPropSheet sheet(nullptr);
  Add(sheet);
  const Step steps[] = {
      {"the sheet opens", [](HWND) {}, {"setactive"}},
      {"Paper Size is chosen in the tree", [](HWND s) { ASSERT_TRUE(ClickItem(s, "Paper Size")); },
       {"setfocus Paper Size"}},
      {"A4 is picked", [](HWND s) { ASSERT_TRUE(testing::SelectText(Control(s, kTreePageList), u"A4")); },
       {"selchanged Paper Size old=0 now=1"}},
      {"Copy Count is chosen", [](HWND s) { ASSERT_TRUE(ClickItem(s, "Copy Count")); }, {"setfocus Copy Count"}},
      {"12 is typed over the count (the 1 typed first changes nothing)",
       [](HWND s) {
         // Selecting all makes the first key replace the old number: the box goes from 1 to 1,
         // which is no change, and then to 12, which is reported once. Without it the keys would
         // be inserted beside the old digit.
         HWND edit = Control(s, kTreePageEdit);
         ASSERT_TRUE(testing::Click(edit));
         SendMessageW(edit, EM_SETSEL, 0, -1);
         testing::Type(u"12");
       },
       {"selchanged Copy Count old=1 now=12"}},
      {"Print Optimizations' Staple box is ticked",
       [](HWND s) {
         // The tick is kept in the item's OPTIF_ECB_CHECKED flag and leaves Sel alone, so it is
         // heard as "ecbchanged" and not as "selchanged".
         ASSERT_TRUE(ClickItem(s, "Print Optimizations"));
         ASSERT_TRUE(testing::Click(Control(s, kTreePageExtCheck)));
       },
       {"setfocus Print Optimizations", "ecbchanged Print Optimizations"}},
      {"Secure Print's Settings button is pressed",
       [](HWND s) {
         ASSERT_TRUE(ClickItem(s, "Secure Print"));
         ASSERT_TRUE(testing::Click(Control(s, kTreePageExtPush)));
       },
       {"setfocus Secure Print", "extpush Secure Print"}},
      {"the Defaults button is pressed",
       [](HWND s) {
         ASSERT_TRUE(ClickItem(s, "Defaults"));
         ASSERT_TRUE(testing::Click(Control(s, kTreePagePush)));
       },
       {"setfocus Defaults", "pushbutton Defaults"}},
      {"OK", [](HWND s) { ASSERT_TRUE(testing::PressOk(s)); }, {"killactive", "applynow old=-1 now=0"}},
  };
  Lines texts;
  const INT_PTR ended = Work(sheet, steps, &texts);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(plugin_.items[1].Sel, 1);
  EXPECT_EQ(plugin_.items[2].Sel, 12);
  EXPECT_TRUE(plugin_.items[4].Flags & OPTIF_ECB_CHECKED);
  EXPECT_TRUE(plugin_.items[1].Flags & OPTIF_CHANGEONCE);
  EXPECT_FALSE(plugin_.items[6].Flags & OPTIF_CHANGEONCE) << "a push button changes no value";
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[2], "    Paper Size: A4");
  EXPECT_EQ(texts[3], "    Copy Count: 12 copies");
  EXPECT_EQ(texts[5], "    Print Optimizations: On, Stapled");
}

// A text, a check box and n states, worked as a user works them.
TEST_F(TreePageTest, TextCheckBoxAndStatesTakeTheUsersValues) {
  plugin_.UseValueItems();
  ComPropSheet sheet(nullptr);
  Add(sheet);
  auto text = [](HWND s) { return Control(s, kTreePageText); };
  const Step steps[] = {
      {"the sheet opens", [](HWND) {}, {"setactive"}},
      {"Job Name is chosen: its text in the box",
       [&](HWND s) {
         ASSERT_TRUE(ClickItem(s, "Job Name"));
         EXPECT_TRUE(IsWindowVisible(text(s)));
         WCHAR shown[16]{};
         GetWindowTextW(text(s), shown, 16);
         EXPECT_EQ(Narrow(shown), "Report");
       },
       {"setfocus Job Name"}},
      {"Q typed over the name",
       [&](HWND s) {
         ASSERT_TRUE(testing::Click(text(s)));
         SendMessageW(text(s), EM_SETSEL, 0, -1);
         testing::Type(u"Q");
       },
       {"selchanged Job Name now=\"Q\""}},
      {"a longer text put in whole is cut to the buffer",
       [&](HWND s) { SetWindowTextW(text(s), u"Quarterly Report"); }, {"selchanged Job Name now=\"Quarterl\""}},
      {"the full box takes no more typing",
       [&](HWND s) {
         // An edit box's length limit holds for typing but not for text set by a program, hence a
         // step for each. This text equals the value already stored, so setting it is not
         // reported, and the y typed after its eighth character must change nothing.
         SetWindowTextW(text(s), u"Quarterl");
         SendMessageW(text(s), EM_SETSEL, 8, 8);
         testing::Type(u"y");
       },
       {}},
      {"Collate is ticked",
       [](HWND s) {
         ASSERT_TRUE(ClickItem(s, "Collate"));
         ASSERT_TRUE(testing::Click(Control(s, kTreePageCheck)));
       },
       {"setfocus Collate", "selchanged Collate old=0 now=1"}},
      {"Draft is chosen of the states",
       [](HWND s) {
         ASSERT_TRUE(ClickItem(s, "Quality"));
         // State i has the control id kTreePageStates + i. Quality starts with Sel 1, so the
         // second button, Normal, is the checked one; clicking the first makes Sel 0.
         EXPECT_EQ(SendMessageW(Control(s, kTreePageStates + 1), BM_GETCHECK, 0, 0), BST_CHECKED);
         ASSERT_TRUE(testing::Click(Control(s, kTreePageStates)));
       },
       {"setfocus Quality", "selchanged Quality old=1 now=0"}},
      {"Best cannot be had",
       [](HWND s) {
         EXPECT_FALSE(IsWindowEnabled(Control(s, kTreePageStates + 2)));
         // The result is not checked, as the button is disabled; what counts is the empty list of
         // callbacks.
         testing::Click(Control(s, kTreePageStates + 2));
       },
       {}},
      {"OK", [](HWND s) { ASSERT_TRUE(testing::PressOk(s)); }, {"killactive", "applynow old=-1 now=0"}},
  };
  Lines texts;
  const INT_PTR ended = Work(sheet, steps, &texts);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Narrow(plugin_.buffer), "Quarterl");
  EXPECT_EQ(plugin_.values[2].Sel, 1);
  EXPECT_EQ(plugin_.values[3].Sel, 0);
  // Starts at 1 because values[0] is the heading, which has no value to change.
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(plugin_.values[i].Flags & OPTIF_CHANGEONCE) << i;
  // Quality ends in a bare colon because it is the chosen item, whose value stands in its controls
  // on the row. Collate's "On" is the page's own word for a ticked box, as the item's value record
  // has no text.
  EXPECT_EQ(texts, (Lines{"Corvus Advanced Document Settings", "  Job", "    Job Name: Quarterl (job)",
                          "    Collate: On", "    Quality:"}));
}

// An edit box without its buffer or its size, and more states than the
// page shows, are refused.
TEST_F(TreePageTest, ValueItemsItCannotTrustAreRefused) {
  // Each row spoils one record of an otherwise good plug-in. A size of 1 byte cannot hold even the
  // null, and a single value leaves no place for the size. The 65 states are claimed over an array
  // of three, so the count has to be refused before the values are read.
  const struct {
    const char* name;
    std::function<void(Plugin&)> spoil;
  } rows[] = {
      {"no buffer", [](Plugin& p) { p.values[1].pSel = nullptr; }},
      {"no size", [](Plugin& p) { p.name[1].IconID = 1; }},
      {"one value only", [](Plugin& p) { p.name_type.Count = 1; }},
      {"too many states", [](Plugin& p) { p.quality_type.Count = kTreePageMaxStates + 1; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new plug-in for each row, so that one row's damage does not cause the next row's refusal.
    Plugin p;
    p.UseValueItems();
    row.spoil(p);
    ExpectRefused(p, ERROR_INVALID_PARAMETER);
  }
}

TEST_F(TreePageTest, ItemsTheCallbackMarksChangedAreShownAnew) {
  // Legal hides the copy count, disables Print Optimizations and hides its
  // extension.
  plugin_.answer = [this](CPSUICBPARAM* cb) -> LONG {
    // Compared by address: pCurItem points into the plug-in's own array. Changes to other items
    // must not touch the flags.
    if (cb->Reason != CPSUICB_REASON_SEL_CHANGED || cb->pCurItem != &plugin_.items[1]) return CPSUICB_ACTION_NONE;
    const bool legal = cb->pCurItem->Sel == 2;
    auto set = [](OPTITEM& it, DWORD flags, bool on) {
      // Sets or clears the flags and adds the changed mark in both cases, since an item that comes
      // back has to be redrawn just as one that goes.
      it.Flags = (on ? it.Flags | flags : it.Flags & ~flags) | OPTIF_CHANGED;
    };
    set(plugin_.items[2], OPTIF_HIDE, legal);
    set(plugin_.items[4], OPTIF_DISABLED | OPTIF_EXT_HIDE, legal);
    // The marks say which items changed; this answer tells the page to go and look for them.
    return CPSUICB_ACTION_OPTIF_CHANGED;
  };
  ComPropSheet sheet(nullptr);
  Add(sheet);
  sheet.Show(parent_, u"Corvus", [&](HWND s) {
    HWND apply = GetDlgItem(s, IDC_APPLYNOW);
    EXPECT_FALSE(IsWindowEnabled(apply));
    ASSERT_TRUE(ClickItem(s, "Paper Size"));
    ASSERT_TRUE(testing::SelectText(Control(s, kTreePageList), u"Legal"));
    EXPECT_TRUE(IsWindowEnabled(apply)) << "a changed value marks the sheet changed";
    const Lines hidden = TreeTexts(Tree(s));
    // The root and seven items make 8 lines; hiding Copy Count leaves 7. Going back to A4 below
    // brings it back to 8.
    EXPECT_EQ(hidden.size(), 7u);
    EXPECT_EQ(hidden[2], "    Paper Size:") << "the chosen item stays chosen, its value in the box beside it";
    HWND list = Control(s, kTreePageList);
    EXPECT_TRUE(IsWindowVisible(list));
    WCHAR shown[32]{};
    SendMessageW(list, CB_GETLBTEXT, WPARAM(SendMessageW(list, CB_GETCURSEL, 0, 0)), reinterpret_cast<LPARAM>(shown));
    EXPECT_EQ(Narrow(shown), "Legal");
    for (const std::string& line : hidden) EXPECT_EQ(line.find("Copy Count"), std::string::npos) << line;
    EXPECT_EQ(plugin_.items[2].Flags & OPTIF_CHANGED, 0u) << "the page takes the mark off";
    ASSERT_TRUE(ClickItem(s, "Print Optimizations"));
    // A disabled item can still be chosen in the tree, but its value control does not take input.
    EXPECT_FALSE(IsWindowEnabled(Control(s, kTreePageList)));
    EXPECT_FALSE(IsWindowVisible(Control(s, kTreePageExtCheck)));
    ASSERT_TRUE(ClickItem(s, "Paper Size"));
    ASSERT_TRUE(testing::SelectText(Control(s, kTreePageList), u"A4"));
    EXPECT_EQ(TreeTexts(Tree(s)).size(), 8u);
    ASSERT_TRUE(ClickItem(s, "Print Optimizations"));
    EXPECT_TRUE(IsWindowEnabled(Control(s, kTreePageList)));
    EXPECT_TRUE(IsWindowVisible(Control(s, kTreePageExtCheck)));
  });
}

// The plug-in's answer to "applynow" decides whether OK ends the sheet. One sheet gets both
// answers, which shows that a refusal leaves it fit to be closed later.
TEST_F(TreePageTest, ApplyThatIsRefusedKeepsTheSheetOpen) {
  bool refuse = true;
  plugin_.answer = [&](CPSUICBPARAM* cb) -> LONG {
    // The other reasons must still get the neutral answer, as the same function hears them all.
    if (cb->Reason != CPSUICB_REASON_APPLYNOW) return CPSUICB_ACTION_NONE;
    return refuse ? CPSUICB_ACTION_NO_APPLY_EXIT : CPSUICB_ACTION_ITEMS_APPLIED;
  };
  ComPropSheet sheet(nullptr);
  Add(sheet);
  const INT_PTR ended = sheet.Show(parent_, u"Corvus", [&](HWND s) {
    ASSERT_TRUE(testing::PressOk(s));
    EXPECT_NE(Page(s), nullptr) << "the plug-in did not let the sheet close";
    // The answer holds this variable by reference, so the change takes effect at the next OK.
    refuse = false;
    // Drops what was heard on opening and during the refused OK, so the comparison below sees the
    // second OK alone: both notices are sent again.
    plugin_.Take();
    ASSERT_TRUE(testing::PressOk(s));
    EXPECT_EQ(plugin_.Take(), (Lines{"killactive", "applynow old=-1 now=0"}));
  });
  EXPECT_EQ(ended, 1);
}

TEST_F(TreePageTest, WithoutPermissionValuesCannotBeChanged) {
  // The list is still shown with its value but cannot be used. The push button stays enabled,
  // since a press just calls the plug-in.
  plugin_.ui.Flags = CPSUIF_ABOUT_CALLBACK;
  ComPropSheet sheet(nullptr);
  Add(sheet);
  sheet.Show(parent_, u"Corvus", [&](HWND s) {
    ASSERT_TRUE(ClickItem(s, "Paper Size"));
    EXPECT_TRUE(IsWindowVisible(Control(s, kTreePageList)));
    EXPECT_FALSE(IsWindowEnabled(Control(s, kTreePageList)));
    ASSERT_TRUE(ClickItem(s, "Defaults"));
    EXPECT_TRUE(IsWindowEnabled(Control(s, kTreePagePush))) << "push buttons change nothing themselves";
  });
}

TEST_F(TreePageTest, RecordsItCannotShowAreRefused) {
  // Badly formed records give ERROR_INVALID_PARAMETER; a page arrangement the core does not take
  // on gives ERROR_NOT_SUPPORTED. The short item and the short value lie in the middle and at the
  // end of their arrays, so a check of the first element alone would miss them.
  const struct {
    const char* name;
    std::function<void(Plugin&)> spoil;
    DWORD error;
  } rows[] = {
      {"a short header", [](Plugin& p) { p.ui.cbSize = 64; }, ERROR_INVALID_PARAMETER},
      {"no items", [](Plugin& p) { p.ui.cOptItem = 0; }, ERROR_INVALID_PARAMETER},
      {"a short item", [](Plugin& p) { p.items[3].cbSize = 40; }, ERROR_INVALID_PARAMETER},
      {"a short value", [](Plugin& p) { p.paper[2].cbSize = 8; }, ERROR_INVALID_PARAMETER},
      {"values without their array", [](Plugin& p) { p.onoff_type.pOptParam = nullptr; }, ERROR_INVALID_PARAMETER},
      {"an unknown type", [](Plugin& p) { p.paper_type.Type = 40; }, ERROR_INVALID_PARAMETER},
      {"a plug-in's own template", [](Plugin& p) { p.page.DlgTemplateID = 101; }, ERROR_NOT_SUPPORTED},
      {"two pages", [](Plugin& p) { p.ui.cDlgPage = 2; }, ERROR_NOT_SUPPORTED},
      {"no page", [](Plugin& p) { p.ui.pDlgPage = nullptr; }, ERROR_NOT_SUPPORTED},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Plugin p;
    row.spoil(p);
    ExpectRefused(p, row.error);
  }
}

TEST_F(TreePageTest, Picture) {
  plugin_.UseHeadingIcons();
  ComPropSheet sheet(nullptr);
  Add(sheet);
  sheet.Show(parent_, u"Corvus Printing Preferences", [&](HWND s) {
    // Choosing the item puts the number box and its up-down on the row, so the picture covers them
    // as well as the heading icons.
    ASSERT_TRUE(ClickItem(s, "Copy Count"));
    std::string why;
    // Text may move by a pixel where the font's hinting differs.
    EXPECT_TRUE(testing::SnapshotMatches(s, std::filesystem::path(VEL_COREDRIVER_REFERENCES) / "tree_page.png", 300,
                                         255, &why))
        << why;
  });
}

// The n states with their icons on the chosen row.
TEST_F(TreePageTest, StatesPicture) {
  plugin_.UseValueItems();
  ComPropSheet sheet(nullptr);
  Add(sheet);
  sheet.Show(parent_, u"Corvus Printing Preferences", [&](HWND s) {
    // The radio buttons and icons stand on the row of the chosen item, so it has to be chosen
    // before the picture is compared.
    ASSERT_TRUE(ClickItem(s, "Quality"));
    std::string why;
    // Text may move by a pixel where the font's hinting differs.
    EXPECT_TRUE(testing::SnapshotMatches(s, std::filesystem::path(VEL_COREDRIVER_REFERENCES) / "tree_page_states.png",
                                         300, 255, &why))
        << why;
  });
}

}  // namespace
}  // namespace velwin::coredriver
