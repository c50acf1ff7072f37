#pragma once
// What the printer reports as loaded in a tray, in words: the paper size
// (custom sizes in the user's unit), the feed direction, the paper type
// and colour, and which size names several trays hold (those keep their
// bracketed part so that the trays can be told apart).
#include <string>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

class IDataMgr;

// Text ids of the model's strings: feed directions and bracket pairs.
enum : UINT {
  kTextLongEdgeFeed = 35089,
  kTextShortEdgeFeed = 35090,
  kTextSizeBrackets = 35091,
  kTextTypeBrackets = 35092,
};

// Each answers true with a text, false (out untouched) without one.
bool GetTrayPaperSizeText(const std::string& feature, std::u16string* out, IDataMgr* data,
                          const std::u16string& shared);
bool GetTrayFeedDirectionText(const std::string& feature, std::u16string* out, IDataMgr* data);
bool GetTrayPaperTypeText(const std::string& feature, std::u16string* out, IDataMgr* data);
bool GetTrayPaperColorText(const std::string& feature, std::u16string* out, IDataMgr* data);
// A paper size's base name (the form's own name, not the one the
// application sees); false (out untouched) without one.
bool GetSizeBaseName(IDataMgr* data, const std::string& option, std::u16string* out);
// Removes the part between the last pair of the brackets that the string
// id names, with one blank before it.
void StripBracketedText(std::u16string* name, UINT id, IDataMgr* data);
// "|name|" for every stripped size name loaded in more than one tray, in
// name order.
void CollectSharedTrayPaperSizes(std::u16string* out, IDataMgr* data);

// The name without the part from the last opening to the last closing
// bracket and one blank before it; unchanged unless the opening comes
// first.
std::u16string CutBracketedPart(const std::u16string& name, char16_t open, char16_t close);
// "*Size:<width>,<length>" in micrometres; false for any other text.
bool ParseCustomSizeText(const std::string& value, long* width, long* length);
// "210x297mm", or "8.2x11.6\"" in inches (one truncated decimal).
std::string FormatCustomSize(long width, long length, bool inches);
// The same in the default unit of "Units"; false when that default cannot
// be read.
bool FormatCustomSizeText(IDataMgr* data, long width, long length, std::u16string* out);
// The stripped size name, or the full one when the shared names hold it.
std::u16string ChooseTraySizeName(const std::u16string& full, const std::u16string& shared, IDataMgr* data);
// The text of a type or colour keyword of the feature: a "Custom..."
// keyword's user-given name, else its display name (not "unknown"),
// stripped with the bracket id when it is not 0.
bool GetPaperOptionText(IDataMgr* data, const std::string& feature, const std::string& option, UINT brackets,
                        std::u16string* out);
// The options of a feature whose constraint state is the one given, in
// the constraint handler's order.
std::vector<std::string> OptionsInConstraintState(IDataMgr* data, const std::string& feature, int state);
// "<name><tray>", the tray in decimal (one or two digits).
std::string TrayFeatureName(const char* name, DWORD tray);

}  // namespace Qvpf
