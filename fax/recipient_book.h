#pragma once
// The recipient dialog's ways into the address books: the last file used,
// the file chosen, the recipients imported through the address-book tool
// and the selected ones added to the user's file, all through the
// address-book interface library named by the job's key.
#include <string_view>
#include <vector>

#include "fax_job.h"

namespace fax {

// The starting values the recipient dialog sets when it opens.
void OpenRecipientRecord(FaxJobRecord* record);
// "GADLOCATION" under the job's key names a key of the user's whose
// "LastFileName" becomes the record's address-book file.
void ReadLastAddressBookFile(FaxJobRecord* record);
void BrowseAddressBookFile(HWND dialog, FaxJobRecord* record);
void ImportRecipients(HWND dialog, FaxJobRecord* record);
void AddSelectedToAddressBook(HWND dialog, FaxJobRecord* record, const std::vector<int>& selected);

// Of the recipient dialog, for the address books.
void RefillRecipientList(HWND dialog);
void AddBookRecipient(HWND dialog, std::u16string_view name, std::u16string_view number);
bool RecipientListHas(HWND dialog, std::u16string_view name, std::u16string_view number);

}  // namespace fax
