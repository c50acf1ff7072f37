#pragma once
// The date and time picker ("SysDateTimePick32", ICC_DATE_CLASSES): fields
// drawn from a format, one of them selected; Up/Down (and the up-down
// child of DTS_UPDOWN and DTS_TIMEFORMAT) step it, wrapping within its
// range, Left/Right choose another, digits type its value, a click selects
// the field under it. Every change is sent to the parent as
// DTN_DATETIMECHANGE. Without DTM_SETFORMATW the formats are fixed, not
// the user's locale: "HH:mm:ss" for DTS_TIMEFORMAT, "M/d/yyyy" for the
// short date, "dddd, MMMM d, yyyy" for the long date, in English. No
// drop-down calendar: DTS_UPDOWN or not, the arrows step the field.
#include "velwin/win_time.h"

#define ICC_DATE_CLASSES 0x00000100u
#define DATETIMEPICK_CLASSW u"SysDateTimePick32"

#define DTS_SHORTDATEFORMAT 0x0000u
#define DTS_UPDOWN 0x0001u
#define DTS_SHOWNONE 0x0002u
#define DTS_LONGDATEFORMAT 0x0004u
#define DTS_TIMEFORMAT 0x0009u
#define DTS_RIGHTALIGN 0x0020u

#define DTM_FIRST 0x1000u
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
#define DTM_SETFORMATW (DTM_FIRST + 50)

#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1

#define DTN_FIRST2 (0u - 753u)
#define DTN_DATETIMECHANGE (DTN_FIRST2 - 6u)

#pragma pack(push, 8)
struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags;
  SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || sizeof(NMDATETIMECHANGE) == 48);
