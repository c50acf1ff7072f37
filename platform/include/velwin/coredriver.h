#pragma once
// The core printer drivers' helper interfaces that a plug-in is handed
// through PublishDriverInterface, with the Windows slot order, and our
// stand-in cores behind them: a Unidrv core reading a GPD file and a
// PostScript core reading a PPD file.
//
// Option state: with no DEVMODE (size 0) a helper answers from its own
// current settings; with a DEVMODE it reads and writes the core's private
// part, which follows the public part (at dmSize) as on Windows, and the
// public fields the core ties to its standard features (paper, orientation,
// duplex, input bin).
#include <filesystem>
#include <functional>
#include <vector>

#include "velwin/com.h"
#include "velwin/devmode.h"

struct IStream;

struct PRINT_FEATURE_OPTION {
  PCSTR pszFeature;
  PCSTR pszOption;
};
using PPRINT_FEATURE_OPTION = PRINT_FEATURE_OPTION*;

// Data types of attribute answers.
enum EATTRIBUTE_DATATYPE {
  kADT_UNKNOWN = 0,
  kADT_BOOL = 1,
  kADT_INT = 2,
  kADT_LONG = 3,
  kADT_DWORD = 4,
  kADT_ASCII = 5,
  kADT_UNICODE = 6,
  kADT_BINARY = 7,
  kADT_SIZE = 8,
  kADT_RECT = 9,
  kADT_CUSTOMSIZEPARAMS = 10,
};

#define SETOPTIONS_RESULT_NO_CONFLICT 0
#define SETOPTIONS_RESULT_CONFLICT_RESOLVED 1
#define SETOPTIONS_RESULT_CONFLICT_REMAINED 2

inline constexpr IID IID_IPrintCoreHelper = {
    0xA89EC53E, 0x3905, 0x49C6, {0x9C, 0x1A, 0xC0, 0xA8, 0x81, 0x17, 0xFD, 0xB6}};
inline constexpr IID IID_IPrintCoreHelperUni = {
    0x7E8E51D6, 0xE5EE, 0x4426, {0x81, 0x7B, 0x95, 0x8B, 0x94, 0x44, 0xEB, 0x79}};
inline constexpr IID IID_IPrintCoreHelperPS = {
    0xC2C14F6F, 0x95D3, 0x4D63, {0x96, 0xCF, 0x6B, 0xD9, 0xE6, 0xC9, 0x07, 0xC2}};

// Common to both cores. Lists, option and font names handed out stay owned
// by the helper and valid while it lives.
struct IPrintCoreHelper : public IUnknown {
  STDMETHOD(GetOption)(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureRequested, PCSTR* ppszOption) PURE;
  STDMETHOD(SetOptions)(PDEVMODEW pDevmode, DWORD cbSize, BOOL bResolveConflicts, const PRINT_FEATURE_OPTION* pFOPairs,
                        DWORD cPairs, PDWORD pcPairsWritten, PDWORD pdwResult) PURE;
  STDMETHOD(EnumConstrainedOptions)(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureKeyword,
                                    PCSTR** pConstrainedOptionList, DWORD* pdwNumOptions) PURE;
  STDMETHOD(WhyConstrained)(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureKeyword, PCSTR pszOptionKeyword,
                            const PRINT_FEATURE_OPTION** ppFOConstraints, DWORD* pdwNumOptions) PURE;
  STDMETHOD(EnumFeatures)(PCSTR** pFeatureList, DWORD* pdwNumFeatures) PURE;
  STDMETHOD(EnumOptions)(PCSTR pszFeatureKeyword, PCSTR** pOptionList, DWORD* pdwNumOptions) PURE;
  STDMETHOD(GetFontSubstitution)(PCWSTR pszTrueTypeFontName, PCWSTR* ppszDevFontName) PURE;
  STDMETHOD(SetFontSubstitution)(PCWSTR pszTrueTypeFontName, PCWSTR pszDevFontName) PURE;
  STDMETHOD(CreateInstanceOfMSXMLObject)(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                                         LPVOID* ppv) PURE;
};

struct IPrintCoreHelperUni : public IPrintCoreHelper {
  STDMETHOD(CreateGDLSnapshot)(PDEVMODEW pDevmode, DWORD cbSize, DWORD dwFlags, IStream** ppSnapshotStream) PURE;
  STDMETHOD(CreateDefaultGDLSnapshot)(DWORD dwFlags, IStream** ppSnapshotStream) PURE;
};

// PPD attributes: the data stays owned by the helper.
struct IPrintCoreHelperPS : public IPrintCoreHelper {
  STDMETHOD(GetGlobalAttribute)(PCSTR pszAttribute, PDWORD pdwDataType, PBYTE* ppbData, PDWORD pcbSize) PURE;
  STDMETHOD(GetFeatureAttribute)(PCSTR pszFeatureKeyword, PCSTR pszAttribute, PDWORD pdwDataType, PBYTE* ppbData,
                                 PDWORD pcbSize) PURE;
  STDMETHOD(GetOptionAttribute)(PCSTR pszFeatureKeyword, PCSTR pszOptionKeyword, PCSTR pszAttribute,
                                PDWORD pdwDataType, PBYTE* ppbData, PDWORD pcbSize) PURE;
};

// The core driver's helper for the UI plug-ins of its property sheets; a
// plug-in reaches the core's synthesized features (such as "%PSMemory")
// only through it. The buffer is a list of NUL-terminated feature and
// option names closed by one more NUL.
struct OEMUIOBJ;
using POEMUIOBJ = OEMUIOBJ*;

#define SETOPTIONS_FLAG_RESOLVE_CONFLICT 0x00000001
#define SETOPTIONS_FLAG_KEEP_CONFLICT 0x00000002

// The PostScript core answers it from the IPrintOemDriverUI it publishes
// (our layer's own interface id).
inline constexpr IID IID_IPrintCoreUI2 = {
    0x3C8A51E2, 0x6B0D, 0x4F27, {0xA1, 0x5E, 0x92, 0x0B, 0x7C, 0x44, 0xD3, 0x68}};

struct IPrintCoreUI2 : public IUnknown {
  STDMETHOD(SetOptions)(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeatureOptionBuf, DWORD cbIn,
                        PDWORD pdwResult) PURE;
};

// What the hosts need of the core beyond the plug-in's view: the size of its
// private DEVMODE part and a default DEVMODE, as the core makes one before
// it asks the plug-ins for theirs. Both helpers answer it.
inline constexpr IID IID_IVelCoreDevmode = {
    0x5B1E0C7A, 0x2D4F, 0x4C1B, {0x9E, 0x31, 0x7A, 0x64, 0x0D, 0x2B, 0x8F, 0x15}};

struct IVelCoreDevmode : public IUnknown {
  // Bytes of the core's private part that follows the public DEVMODE.
  STDMETHOD_(DWORD, GetCoreExtraSize)() PURE;
  // Writes a public DEVMODE (dmSize 220, dmDriverExtra = the core's part)
  // and the core's part with the data file's defaults; cbSize must hold both.
  STDMETHOD(WriteDefaultDevmode)(PDEVMODEW pDevmode, DWORD cbSize) PURE;
  // Makes `pDevmode` (cbSize bytes, with the core's part) the DEVMODE of the
  // current context: IPrintCoreHelper calls given a null DEVMODE read and
  // write it. The owner unbinds it before it goes away; null unbinds any.
  STDMETHOD(BindCurrentDevmode)(PDEVMODEW pDevmode, DWORD cbSize) PURE;
  // Unbinds `pDevmode` if it is still the one bound.
  STDMETHOD_(void, UnbindCurrentDevmode)(const DEVMODEW* pDevmode) PURE;
};

namespace velwin::coredriver {

// A plug-in's devmode entry as the core driver calls it (the UI plug-in's
// IOemUI::DevMode, the rendering plug-in's DevMode), with the signature its
// part carries.
struct DevmodePlugIn {
  DWORD signature = 0;
  std::function<HRESULT(DWORD mode, POEMDMPARAM param)> devMode;
};

// The core driver's devmode sequence: asks each plug-in for its part's size
// (OEMDM_SIZE), lays out public fields, the core's part and the plug-ins'
// parts in that order, fills them with defaults (OEMDM_DEFAULT), and, given
// an input DEVMODE (from an application or a file, untrusted), merges the
// core's features from it and walks its plug-in parts by their sizes: a
// part with a plug-in's signature is converted (OEMDM_CONVERT), then every
// plug-in merges (OEMDM_MERGE). Each part must keep the size its plug-in
// announced, and dmDriverExtra must equal the core's part plus the plug-ins'
// parts; otherwise, or when a plug-in fails, E_FAIL and `out` is empty.
VELWIN_EXPORT HRESULT BuildPlugInDevmode(IUnknown* core, HANDLE printer, const std::vector<DevmodePlugIn>& plugIns,
                                         const DEVMODEW* input, DWORD inputSize, std::vector<BYTE>* out);

// Makes the helper of a Unidrv core over a GPD file / of a PostScript core
// over a PPD file, with one reference. A missing file answers
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), a file that cannot be read as
// GPD/PPD HRESULT_FROM_WIN32(ERROR_INVALID_DATA).
VELWIN_EXPORT HRESULT CreateUniHelper(const std::filesystem::path& gpd, IPrintCoreHelperUni** helper);
VELWIN_EXPORT HRESULT CreatePSHelper(const std::filesystem::path& ppd, IPrintCoreHelperPS** helper);

}  // namespace velwin::coredriver
