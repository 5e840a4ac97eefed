// Class ids, enumerations and class interfaces of the system helpers (registry, windows, system facts).
#pragma once

#include "QuorvaleSession.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cstdint>

// Only pointers to widgets appear below, so the declaration is enough here; a caller that uses a
// widget's members includes its header itself.
class QWidget;

namespace qvAPI {

// Being inline, the ids can be included by many source files and still have one definition each.
inline constexpr com::Guid CLSID_clsRegistry{"{2EB001F9-1934-4AEC-8F25-B94D6381775B}"};
inline constexpr com::Guid CLSID_CAPI_Locale{"{7BD215CD-F4B9-417D-BC37-BE9380A443F6}"};
inline constexpr com::Guid CLSID_CSystem{"{876B0C8F-C5EE-4E32-8493-A8782E9FAF3B}"};
inline constexpr com::Guid CLSID_clsWindows{"{5B9B634B-A49E-4484-A50C-7A25F921B8EB}"};
inline constexpr com::Guid CLSID_CFiles{"{50D6362B-FCBE-4A36-8339-F6AB7983D60E}"};
inline constexpr com::Guid CLSID_CShell{"{B483A635-127C-4D41-A82C-A133666CB697}"};
// Not the same class as clsRegistry above: the two ids go with different interfaces, IcRegistry
// for any root key and IclsRegistry for the fixed per-user key.
inline constexpr com::Guid CLSID_cRegistry{"{742F14B4-0B2D-4D03-91B7-9F3175C6921D}"};

// Root keys.
enum ERegistryClassConstants : int32_t {
    // The literal is too big for a signed 32-bit number, and without the cast the enumerator would
    // not compile. The stored value is negative: 0x80000000 becomes -2147483648 and 0x80000001
    // becomes -2147483647. Compare with the enumerators, not with the bare hexadecimal numbers.
    HKEY_CLASSES_ROOT = static_cast<int32_t>(0x80000000),
    HKEY_CURRENT_USER = static_cast<int32_t>(0x80000001),
    HKEY_LOCAL_MACHINE = static_cast<int32_t>(0x80000002),
    HKEY_USERS = static_cast<int32_t>(0x80000003),
};

// Names and numbers are those of the Windows registry API. Its headers define the same names as
// macros, so a source file cannot include them ahead of this one.
enum ERegistryValueTypes : int32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    // A second name for REG_DWORD. A switch can list only one of the two, as equal case labels do
    // not compile.
    REG_DWORD_LITTLE_ENDIAN = 4,
    REG_DWORD_BIG_ENDIAN = 5,
    REG_LINK = 6,
    REG_MULTI_SZ = 7,
    REG_RESOURCE_LIST = 8,
    REG_FULL_RESOURCE_DESCRIPTOR = 9,
    REG_RESOURCE_REQUIREMENTS_LIST = 10,
};

enum e_BorderStyles : int32_t {
    STYLE_Transparent = 1,
};

// Zero means hook, so a state variable set to zero asks for the hook rather than for nothing.
enum wbn_HookState : int32_t {
    iHook = 0,
    iUnHook = 1,
};

// Counts from 1, so a zero names neither axis.
enum eScreenAxis : int32_t {
    AXIS_Width = 1,
    AXIS_Height = 2,
};

enum eLocaleDateSettings : int32_t {
    LOCALE_SLANGUAGE = 2,
    LOCALE_SSHORTDATE = 0x1F,
};

// Special folders by their platform numbers.
enum CSIDL_VALUES : int32_t {
    CSIDL_DESKTOP = 0,
    CSIDL_INTERNET = 1,
    CSIDL_PROGRAMS = 2,
    CSIDL_CONTROLS = 3,
    CSIDL_PRINTERS = 4,
    CSIDL_PERSONAL = 5,
    CSIDL_FAVORITES = 6,
    CSIDL_STARTUP = 7,
    CSIDL_RECENT = 8,
    CSIDL_SENDTO = 9,
    CSIDL_BITBUCKET = 10,
    CSIDL_STARTMENU = 11,
    // A number of its own, apart from CSIDL_PERSONAL (5), so code that singles out the documents
    // folder has to test for both.
    CSIDL_MYDOCUMENTS = 12,
    CSIDL_MYMUSIC = 13,
    CSIDL_MYVIDEO = 14,
    // The numbering has gaps: 15, 50 to 52 and 60 have no name here. A test of the range 0 to 61
    // therefore does not prove that a number is a listed folder.
    CSIDL_DESKTOPDIRECTORY = 16,
    CSIDL_DRIVES = 17,
    CSIDL_NETWORK = 18,
    CSIDL_NETHOOD = 19,
    CSIDL_FONTS = 20,
    CSIDL_TEMPLATES = 21,
    CSIDL_COMMON_STARTMENU = 22,
    CSIDL_COMMON_PROGRAMS = 23,
    CSIDL_COMMON_STARTUP = 24,
    CSIDL_COMMON_DESKTOPDIRECTORY = 25,
    CSIDL_APPDATA = 26,
    CSIDL_PRINTHOOD = 27,
    CSIDL_LOCAL_APPDATA = 28,
    CSIDL_ALTSTARTUP = 29,
    CSIDL_COMMON_ALTSTARTUP = 30,
    CSIDL_COMMON_FAVORITES = 31,
    CSIDL_INTERNET_CACHE = 32,
    CSIDL_COOKIES = 33,
    CSIDL_HISTORY = 34,
    CSIDL_COMMON_APPDATA = 35,
    CSIDL_WINDOWS = 36,
    CSIDL_SYSTEM = 37,
    CSIDL_PROGRAM_FILES = 38,
    CSIDL_MYPICTURES = 39,
    CSIDL_PROFILE = 40,
    CSIDL_SYSTEMX86 = 41,
    CSIDL_PROGRAM_FILESX86 = 42,
    CSIDL_PROGRAM_FILES_COMMON = 43,
    CSIDL_PROGRAM_FILES_COMMONX86 = 44,
    CSIDL_COMMON_TEMPLATES = 45,
    CSIDL_COMMON_DOCUMENTS = 46,
    CSIDL_COMMON_ADMINTOOLS = 47,
    CSIDL_ADMINTOOLS = 48,
    CSIDL_CONNECTIONS = 49,
    CSIDL_COMMON_MUSIC = 53,
    CSIDL_COMMON_PICTURES = 54,
    CSIDL_COMMON_VIDEO = 55,
    CSIDL_RESOURCES = 56,
    CSIDL_RESOURCES_LOCALIZED = 57,
    CSIDL_COMMON_OEM_LINKS = 58,
    CSIDL_CDBURN_AREA = 59,
    CSIDL_COMPUTERSNEARME = 61,
};

// The flags use bits above the low byte, while the folder numbers end at 61 and stay within it, so
// both fit in one number. CSIDL_APPDATA (26) with CSIDL_FLAG_CREATE gives 0x801A, and
// CSIDL_FLAG_MASK takes 0x8000 back out. Joining flags with | yields a plain integer, which needs
// a cast before it can be passed as CSIDL_FLAGS.
enum CSIDL_FLAGS : int32_t {
    CSIDL_FLAG_NONE = 0,
    CSIDL_FLAG_PER_USER_INIT = 0x800,
    CSIDL_FLAG_NO_ALIAS = 0x1000,
    CSIDL_FLAG_DONT_VERIFY = 0x4000,
    CSIDL_FLAG_CREATE = 0x8000,
    CSIDL_FLAG_MASK = 0xFF00,
};

// The general registry accessor: aim it with ClassKey, SectionKey and ValueKey, then call.
struct IcRegistry : com::IUnknown {
    static constexpr com::Guid IID{"{60758D31-B092-49BB-85A6-1E34A5B2E39D}"};
    // This and the calls below take no path, so they act on whatever keys were set last. Code that
    // shares one accessor must set its keys again before each use.
    virtual bool KeyExists() = 0;
    virtual bool CreateKey() = 0;
    virtual bool DeleteKey() = 0;
    virtual bool DeleteValue() = 0;
    virtual QVariant Value() = 0;
    // Returns nothing, unlike the creating and deleting calls, so the return cannot tell the
    // caller whether the write succeeded.
    virtual void setValue(const QVariant& RHS) = 0;
    virtual bool EnumerateValues(QStringList& sKeyNames, int32_t& iKeyCount) = 0;
    virtual bool EnumerateSections(QStringList& sSect, int32_t& iSectCount) = 0;
    // The optional arguments go by position: to set bSupportNew, a caller must also write out the
    // open text, bSupportPrint and the print text. The defaults apply to calls made through this
    // interface, whatever an implementing class declares.
    virtual void CreateEXEAssociation(const QString& sExePath, const QString& sClassName,
                                      const QString& sClassDescription, const QString& sAssociation,
                                      const QString& sOpenMenuText = QStringLiteral("&Open"),
                                      bool bSupportPrint = false,
                                      const QString& sPrintMenuText = QStringLiteral("&Print"),
                                      bool bSupportNew = false, const QString& sNewMenuText = QStringLiteral("&New"),
                                      bool bSupportInstall = false, const QString& sInstallMenuText = QString(),
                                      int32_t lDefaultIconIndex = -1) = 0;
    virtual void CreateAdditionalEXEAssociations(const QString& sClassName, QVariantList& vItems) = 0;
    virtual ERegistryValueTypes ValueType() = 0;
    virtual void setValueType(ERegistryValueTypes RHS) = 0;
    virtual ERegistryClassConstants ClassKey() = 0;
    virtual void setClassKey(ERegistryClassConstants RHS) = 0;
    virtual QString SectionKey() = 0;
    virtual void setSectionKey(const QString& RHS) = 0;
    virtual QString ValueKey() = 0;
    virtual void setValueKey(const QString& RHS) = 0;
    // What a value read returns when the value cannot be read.
    virtual QVariant Default() = 0;
    // Where a caller must tell a failed read from a stored value, the default has to be something
    // that is never stored.
    virtual void setDefault(const QVariant& RHS) = 0;
};

// Per-user texts under HKEY_CURRENT_USER "SOFTWARE\Wexholm".
struct IclsRegistry : com::IUnknown {
    static constexpr com::Guid IID{"{EF52E687-EF3E-4533-9F89-49BA8FA51CF7}"};
    // Takes any variant, but reg_GetUserKey hands back text, so the caller converts numbers and
    // dates itself.
    virtual void reg_SetUserKey(const QString& sKey, const QVariant& vVal) = 0;
    // The key is a changeable reference, so it needs a QString variable; a literal does not
    // compile.
    virtual QString reg_GetUserKey(QString& sKey) = 0;
};

struct IclsWindows : com::IUnknown {
    static constexpr com::Guid IID{"{F6E06613-E00C-4A22-926A-BEC4BD8A90E1}"};
    virtual void CenterFormOnForm(QWidget* hwnd, QWidget* hWndParent) = 0;
    virtual void SetBorder(QWidget* hwnd, e_BorderStyles inBorderStyle) = 0;
    // Always Empty.
    virtual QVariant AddOfficeBorder(QWidget* hwnd, int32_t lLHMargin = 65535, int32_t lRHMargin = 65535) = 0;
    // The parent comes first here but last in CenterFormOnForm. Both are plain widget pointers, so
    // the compiler does not notice a swap.
    virtual void winSetParent(QWidget* po_ParentWindow, QWidget* po_ChildWindow, bool bMDIChild = false,
                              bool bWin2kEdge = false) = 0;
    // Height comes before width, the reverse of Qt's usual order, and both must be variables.
    virtual void frm_SetMinHeightWidth(QWidget* frm, int32_t& inHeight, int32_t& inWidth) = 0;
    virtual void frm_ResetMinHeightWidth(QWidget* frm) = 0;
    // The state is passed by reference as well, so iHook or iUnHook must first be put in a
    // variable.
    virtual void frm_ExtendSysMenu(QWidget* inHWnd, wbn_HookState& inHookState) = 0;
};

struct ICSystem : com::IUnknown {
    static constexpr com::Guid IID{"{3F85AE06-2C4D-477B-B267-6D19BF0223CD}"};
    virtual int32_t SystemFontDPI() = 0;
    virtual int32_t ScreenSizePixels(eScreenAxis inAxis) = 0;
    virtual QString UserName() = 0;
    virtual bool IsSolidColor(int32_t inColor) = 0;
    // True when the display shows 256 colours or fewer.
    virtual bool Is256Colors() = 0;
};

// Qt counts weekdays from Monday, so a day number n from here becomes (n + 5) % 7 + 1 there:
// Sunday 1 gives 7, Monday 2 gives 1 and Saturday 7 gives 6.
struct ICAPI_Locale : com::IUnknown {
    static constexpr com::Guid IID{"{EB51B480-D2E1-4C24-9B09-9FD99F9FCD52}"};
    // 1 Sunday to 7 Saturday.
    virtual int32_t GetSystemFirstDayOfWeek() = 0;
    // A variant holding text.
    virtual QVariant GetUserLocaleDateInfo(eLocaleDateSettings nSetting) = 0;
};

// Both members take the session with the call, which the other interfaces in this header do not.
struct ICFiles : com::IUnknown {
    static constexpr com::Guid IID{"{C5DFF411-9515-4832-B4E9-F260284CDB7A}"};
    // hDCForm: the widget whose font measures the path.
    virtual QString CompactPath(const com::ComPtr<IQuorvaleGlobalSession>& obj, QWidget* hDCForm,
                                int32_t inFormScaleMode, float nControlWidth, const QString& sFilePath) = 0;
    virtual void DocLaunch(const com::ComPtr<IQuorvaleGlobalSession>& obj, QWidget* nhWnd, const QString& sDoc) = 0;
};

// Test for the empty text before adding a separator and a file name; otherwise the joined path
// would start at the root.
struct ICShell : com::IUnknown {
    static constexpr com::Guid IID{"{C323E5F5-77C4-4C52-8B1F-12ECE7DB8198}"};
    // The folder's path without a closing separator, or the empty text.
    virtual QString GetShellFolderPath(QWidget* hWndOwner, CSIDL_VALUES csidl,
                                       CSIDL_FLAGS dwflags = CSIDL_FLAG_NONE) = 0;
};

} // namespace qvAPI
