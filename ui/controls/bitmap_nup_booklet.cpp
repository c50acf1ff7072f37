// The code tables of the booklet, N-up and poster previews. Each family is
// enumerated in its fixed order with consecutive ids, so a code's id
// follows from its letters.
#include "bitmap_nup_booklet.h"

namespace Qvpf {
namespace {

void AddBookletCodes(std::map<std::string, int>* table) {
  // Positions 1, 3, 2, 4, 5, 6, 7, 8 from outermost to innermost; the
  // eighth letter is absent or "B".
  int id = 40028;
  for (char colour : {'C', 'M'})
    for (char orientation : {'P', 'L'})
      for (char finishing : {'B', 'H'})
        for (char bind : {'L', 'R'})
          for (char divide : {'C', 'S'})
            for (char staple : {'N', 'H'})
              for (char rotation : {'N', 'R'})
                for (const char* outline : {"", "B"}) {
                  std::string code{colour, finishing, orientation, bind, divide, staple, rotation};
                  (*table)[code + outline] = id++;
                }
}

void AddNupCodes(std::map<std::string, int>* table) {
  int id = 40300;
  for (char colour : {'C', 'M'})
    for (char pages : {'1', '2', '4', '6', '8', '9', 'A', 'C'}) {
      // One page a sheet has no page order or outline; two pages only the
      // regular and converse horizontal orders.
      const std::string orders = pages == '1' ? "N" : pages == '2' ? "NR" : "NCRQ";
      const std::string outlines = pages == '1' ? "N" : "NB";
      for (char orientation : {'P', 'L'})
        for (char order : orders)
          for (char outline : outlines)
            for (char rotation : {'N', 'R'})
              (*table)[std::string{colour, pages, orientation, order, outline, rotation}] = id++;
    }
}

void AddPosterCodes(std::map<std::string, int>* table) {
  int id = 21000;
  for (const char* prefix : {"CP", "MB"})
    for (char orientation : {'P', 'L'})
      for (const char* size : {"2", "3", "4", "12", "13", "14"}) {
        // The one-row posters of three and four sheets have no crop marks.
        const std::string marks = std::string(size) == "13" || std::string(size) == "14" ? "N" : "NC";
        for (char mark : marks)
          for (char rotation : {'N', 'R'})
            (*table)[std::string(prefix) + orientation + size + mark + rotation] = id++;
      }
}

int Find(const std::map<std::string, int>& table, const std::string& code) {
  const auto found = table.find(code);
  return found == table.end() ? 0 : found->second;
}

}  // namespace

CBitmapCtrl_NupBooklet::CBitmapCtrl_NupBooklet(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
    : CBitmapCtrl(context, data, dialog, std::move(name)) {
  AddBookletCodes(&layoutCodes_);
  AddNupCodes(&layoutCodes_);
  AddPosterCodes(&posterCodes_);
}

int CBitmapCtrl_NupBooklet::LayoutCodeId(const std::string& code) const { return Find(layoutCodes_, code); }

int CBitmapCtrl_NupBooklet::PosterCodeId(const std::string& code) const { return Find(posterCodes_, code); }

}  // namespace Qvpf
