// The registry, shell-link and file side of the shell integration.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/message_box.h"
#include "config/shell_installer.h"
#include "files/file_status.h"
#include "base/app_log.h"
#include "text/program_info.h"

#ifndef BVIEW_INFO_URL
// A build may define this itself; it becomes the URLInfoAbout value of the uninstall entry.
#define BVIEW_INFO_URL ""
#endif

namespace {

// Value name under an extension's key that holds the association found before ours. Associating
// and restoring must agree on it, or earlier associations cannot be put back.
const char kBackupValue[] = "BrelvinViewBackupEntry";
const char kVerbCaption[] = "Browse with Brelvin View";
const char kProductName[] = "Brelvin View";
const char kUninstallLinkName[] = "Uninstall Brelvin View";

// Folder numbers of the shell. Desktop and programs each come as a pair, one folder for the
// current user and one shared by all users.
constexpr int kCsidlDesktop = 0x00;
constexpr int kCsidlPrograms = 0x02;
constexpr int kCsidlCommonPrograms = 0x17;
constexpr int kCsidlCommonDesktop = 0x19;

HKEY rootOr(void *root, HKEY system) { return root ? static_cast<HKEY>(root) : system; }

// The text of a value of an open key, whole when it fits the buffer; false when absent or longer.
bool readValue(HKEY key, const char *name, char *buffer, DWORD room, DWORD *outType = nullptr,
               DWORD *outSize = nullptr) {
  // The size goes in as the room and comes back as the bytes stored, including a terminator if one
  // was stored. "abc" written by setText gives 4.
  DWORD type = 0, size = room;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size) !=
      ERROR_SUCCESS) {
    buffer[0] = '\0';
    return false;
  }
  // Registry text need not be stored with a terminator, so one is added here. Data that fills the
  // whole room gives up its last byte for it.
  if (size >= room) size = room - 1;
  buffer[size] = '\0';
  if (outType) *outType = type;
  if (outSize) *outSize = size;
  return true;
}

// The length counts the terminator, as REG_SZ data should. A null name sets the key's default
// value.
bool setText(HKEY key, const char *name, const char *text) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text),
                        static_cast<DWORD>(strlen(text) + 1)) == ERROR_SUCCESS;
}

void toWide(const char *text, wchar_t *wide, int room) {
  // Text that does not fit converts to nothing rather than to a cut-off name, because the call
  // gives 0 when the room is too small.
  if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, room) == 0) wide[0] = L'\0';
  wide[room - 1] = L'\0';
}

// A display name handed back by a shell folder, as UTF-16.
std::wstring takeName(STRRET &name, LPCITEMIDLIST item) {
  std::wstring text;
  switch (name.uType) {
    case STRRET_WSTR:
      if (name.pOleStr) {
        text = name.pOleStr;
        CoTaskMemFree(name.pOleStr);
      }
      break;
    case STRRET_OFFSET: {
      const char *ansi = reinterpret_cast<const char *>(item) + name.uOffset;
      wchar_t wide[MAX_PATH];
      toWide(ansi, wide, MAX_PATH);
      text = wide;
      break;
    }
    case STRRET_CSTR: {
      wchar_t wide[MAX_PATH];
      toWide(name.cStr, wide, MAX_PATH);
      text = wide;
      break;
    }
    default:
      break;
  }
  return text;
}

// The full path of the non-folder item of the folder whose display name is the name; empty when
// there is none.
std::wstring findNamedItem(HWND owner, const char *folderPath, const char *name, IMalloc *allocator) {
  std::wstring found;
  IShellFolder *desktop = nullptr;
  if (SHGetDesktopFolder(&desktop) != S_OK || !desktop) return found;
  wchar_t widePath[MAX_PATH + 1];
  toWide(folderPath, widePath, MAX_PATH + 1);
  LPITEMIDLIST location = nullptr;
  IShellFolder *folder = nullptr;
  if (SUCCEEDED(desktop->ParseDisplayName(owner, nullptr, widePath, nullptr, &location, nullptr)) &&
      location) {
    desktop->BindToObject(location, nullptr, IID_IShellFolder, reinterpret_cast<void **>(&folder));
    allocator->Free(location);
  }
  desktop->Release();
  // This one test covers both a path that did not parse and a folder that could not be bound.
  if (!folder) return found;
  wchar_t wideName[MAX_PATH + 1];
  toWide(name, wideName, MAX_PATH + 1);
  IEnumIDList *items = nullptr;
  if (folder->EnumObjects(owner, SHCONTF_NONFOLDERS, &items) == S_OK && items) {
    LPITEMIDLIST item = nullptr;
    // The loop ends at the first match whose full path could be got; a match without a path lets
    // the search go on.
    while (found.empty() && items->Next(1, &item, nullptr) == S_OK) {
      STRRET shown;
      // The name within the folder is what the user sees, while the parsing name asked for below
      // is the full path, which desktopLink can delete.
      if (folder->GetDisplayNameOf(item, SHGDN_INFOLDER, &shown) == S_OK &&
          takeName(shown, item) == wideName) {
        STRRET full;
        if (folder->GetDisplayNameOf(item, SHGDN_FORPARSING, &full) == S_OK)
          found = takeName(full, item);
      }
      // Freed only after takeName has run, since both names may point into the item.
      allocator->Free(item);
    }
    items->Release();
  }
  folder->Release();
  return found;
}

// Shared worker of createDesktopLink and createDesktopShortcut. It looks for an item of that name
// first and creates a link only when there is none, so an existing shortcut is never overwritten.
// COM must already be initialised on the calling thread, or no link object can be made.
int desktopLink(HWND owner, int folderId, const char *target, const char *name,
                const char *workDir, const char *arguments, int remove) {
  char desktopPath[MAX_PATH + 1];
  // Goes through the installer object so that specialFolderHook also decides where desktop links
  // go.
  if (shellInstaller.specialFolderPath(folderId, desktopPath, sizeof desktopPath) != 0) return 9;
  IMalloc *allocator = nullptr;
  if (SHGetMalloc(&allocator) != S_OK || !allocator) return 9;
  std::wstring existing = findNamedItem(owner, desktopPath, name, allocator);
  allocator->Release();
  if (!existing.empty()) {
    if (remove) DeleteFileW(existing.c_str());
    // Both modes give 4 for a found item. In remove mode the result of the deletion is not
    // checked, so 4 tells that the item was found, not that it is gone.
    return 4;
  }
  if (remove) return 0;

  char linkFile[MAX_PATH * 2];
  snprintf(linkFile, sizeof linkFile, "%s\\%s.lnk", desktopPath, name);
  IShellLinkA *link = nullptr;
  if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                       reinterpret_cast<void **>(&link)) != S_OK ||
      !link)
    return 9;
  if (target) link->SetPath(target);
  link->SetDescription("");
  if (arguments) link->SetArguments(arguments);
  if (workDir) link->SetWorkingDirectory(workDir);
  // The link object itself has no save call; writing the .lnk file goes through its IPersistFile
  // interface, which takes only wide paths.
  IPersistFile *file = nullptr;
  if (link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)) != S_OK || !file) {
    link->Release();
    return 10;
  }
  wchar_t wide[512];
  toWide(linkFile, wide, 512);
  HRESULT saved = file->Save(wide, FALSE);
  file->Release();
  link->Release();
  // A shortcut that could not be written is no success.
  return SUCCEEDED(saved) ? 0 : 11;
}

}  // namespace

// The key is created when it is missing, so callers need not prepare it. The root is passed on as
// given: a null root is not replaced here, which is why callers resolve it with rootOr first.
int ShellInstaller::writeRegistryString(void *root, const char *key, const char *valueName,
                                        const char *text) {
  HKEY opened = nullptr;
  if (RegCreateKeyExA(static_cast<HKEY>(root), key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                      nullptr, &opened, nullptr) != ERROR_SUCCESS)
    return 10;
  bool ok = setText(opened, (valueName && *valueName) ? valueName : nullptr, text);
  RegCloseKey(opened);
  return ok ? 0 : 11;
}

// The text lives in one static buffer, so a caller that needs two values must copy the first
// before reading the second. Up to 511 characters are returned.
const char *ShellInstaller::readRegistryString(void *root, const char *key, const char *valueName) {
  static char shared[513];
  HKEY opened = nullptr;
  if (RegOpenKeyExA(static_cast<HKEY>(root), key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
    return nullptr;
  bool found = readValue(opened, (valueName && *valueName) ? valueName : nullptr, shared, 512);
  RegCloseKey(opened);
  return (found && shared[0]) ? shared : nullptr;
}

// RegDeleteKeyA refuses a key that still has subkeys, so callers must delete the deepest key
// first.
int ShellInstaller::deleteRegistryKey(void *root, const char *key) {
  return RegDeleteKeyA(static_cast<HKEY>(root), key) == ERROR_SUCCESS ? 0 : 10;
}

int ShellInstaller::deleteRegistryValue(void *root, const char *key, const char *valueName) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(static_cast<HKEY>(root), key, 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS)
    return 0;
  bool deleted = RegDeleteValueA(opened, valueName) == ERROR_SUCCESS;
  RegCloseKey(opened);
  return deleted ? 1 : 0;
}

int ShellInstaller::countSubkeys(void *key) {
  DWORD subkeys = 0;
  if (RegQueryInfoKeyA(static_cast<HKEY>(key), nullptr, nullptr, nullptr, &subkeys, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return 0;
  return static_cast<int>(subkeys);
}

int ShellInstaller::countValues(void *key) {
  DWORD values = 0;
  if (RegQueryInfoKeyA(static_cast<HKEY>(key), nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, &values, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return 0;
  return static_cast<int>(values);
}

// The field is cleared first, so an earlier folder cannot survive a failed read. A key without the
// value gives the empty field, not null; uninstall goes on in that case and stops only on null.
const char *ShellInstaller::readInstallDir() {
  memset(installDir, 0, sizeof installDir);
  HKEY opened = nullptr;
  if (RegOpenKeyExA(rootOr(userRoot, HKEY_CURRENT_USER), kInstallKey, 0, KEY_READ, &opened) !=
      ERROR_SUCCESS)
    return nullptr;
  readValue(opened, "InstallDir", installDir, 261);
  RegCloseKey(opened);
  return installDir;
}

int ShellInstaller::writeInstallDir(const char *path) {
  return writeRegistryString(rootOr(userRoot, HKEY_CURRENT_USER), kInstallKey, "InstallDir", path);
}

int ShellInstaller::registerFolderVerb(const char *exePath) {
  HKEY classes = rootOr(classesRoot, HKEY_CLASSES_ROOT);
  int result = writeRegistryString(classes, kFolderVerbKey, "", kVerbCaption);
  if (result == 0) {
    char command[600];
    // Both paths are quoted so that spaces do not split them. The doubled percent sign leaves a
    // single one, so the stored command ends in "%L", which the shell replaces with the folder's
    // path.
    snprintf(command, sizeof command, "\"%s\" \"%%L\"", exePath);
    std::string key = std::string(kFolderVerbKey) + "\\command";
    result = writeRegistryString(classes, key.c_str(), "", command);
  }
  // The codes 10 and 11 of the writes are folded into 11. The command is not written once the
  // caption has failed.
  return result ? 11 : 0;
}

int ShellInstaller::unregisterFolderVerb() {
  HKEY classes = rootOr(classesRoot, HKEY_CLASSES_ROOT);
  // The command key lies below the verb key and has to go first. Failures are ignored, so a verb
  // that was never registered causes no error.
  std::string key = std::string(kFolderVerbKey) + "\\command";
  deleteRegistryKey(classes, key.c_str());
  deleteRegistryKey(classes, kFolderVerbKey);
  return 0;
}

// Writes three levels: the ProgID with its description, the open verb with its caption, and the
// command. Extensions only name the ProgID, so they all share this one command, and it always
// starts the running program's own file.
int ShellInstaller::registerArchiveVerb() {
  HKEY classes = rootOr(classesRoot, HKEY_CLASSES_ROOT);
  char exe[523] = {};
  GetModuleFileNameA(nullptr, exe, 522);
  char command[600];
  snprintf(command, sizeof command, "\"%s\" \"%%1\"", exe);
  std::string open = std::string(kArchiveProgId) + "\\shell\\open";
  std::string commandKey = open + "\\command";
  // All three writes are tried even after a failure. The codes are joined with a bitwise or, so
  // the sum only tells zero from nonzero and is not itself returned.
  int failed = writeRegistryString(classes, kArchiveProgId, "", "BView Browsable Archive");
  failed |= writeRegistryString(classes, open.c_str(), "", kVerbCaption);
  failed |= writeRegistryString(classes, commandKey.c_str(), "", command);
  // A half-written verb is reported like the folder verb's failure.
  if (failed) return 11 + setError("cannot write registry");
  return 0;
}

int ShellInstaller::unregisterArchiveVerb() {
  HKEY classes = rootOr(classesRoot, HKEY_CLASSES_ROOT);
  std::string base = kArchiveProgId;
  // Works from the innermost key outwards, as a key with subkeys cannot be deleted. The "shell"
  // key was created implicitly while registering and needs its own step here.
  deleteRegistryKey(classes, (base + "\\shell\\open\\command").c_str());
  deleteRegistryKey(classes, (base + "\\shell\\open").c_str());
  deleteRegistryKey(classes, (base + "\\shell").c_str());
  deleteRegistryKey(classes, base.c_str());
  return 0;
}

bool ShellInstaller::isArchiveVerbRegistered() {
  HKEY opened = nullptr;
  // Only the open key is looked for. Neither the command below it nor the program it names is
  // checked.
  std::string open = std::string(kArchiveProgId) + "\\shell\\open";
  if (RegOpenKeyExA(rootOr(classesRoot, HKEY_CLASSES_ROOT), open.c_str(), 0, KEY_READ, &opened) !=
      ERROR_SUCCESS)
    return false;
  RegCloseKey(opened);
  return true;
}

// Points the extension's default value at our ProgID. An earlier default is first saved under the
// backup name in the same key, where restoreExtension finds it. A key created by this call has
// nothing to save.
int ShellInstaller::associateExtension(const char *ext) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExA(rootOr(classesRoot, HKEY_CLASSES_ROOT), ext, 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS)
    return 10 + setError("cannot write registry");
  char previous[257];
  if (disposition == REG_OPENED_EXISTING_KEY && readValue(key, nullptr, previous, 256) &&
      strcmp(previous, kArchiveProgId) != 0) {
    // Already ours: the backup holds the user's own association and must stay.
    setText(key, kBackupValue, previous);
  }
  bool set = setText(key, nullptr, kArchiveProgId);
  RegCloseKey(key);
  if (!set) return 10 + setError("cannot write registry");
  return 0;
}

// Undoes associateExtension in one of three ways: it deletes a key that holds nothing but our
// default value, puts a saved backup in place, or, without a backup, removes the default value if
// it is ours. A default that belongs to another program stays when there is no backup.
int ShellInstaller::restoreExtension(const char *ext) {
  HKEY classes = rootOr(classesRoot, HKEY_CLASSES_ROOT);
  HKEY key = nullptr;
  LONG opened = RegOpenKeyExA(classes, ext, 0, KEY_ALL_ACCESS, &key);
  // No key: nothing was associated, nothing to restore.
  if (opened == ERROR_FILE_NOT_FOUND) return 0;
  if (opened != ERROR_SUCCESS) return 9 + setError("cannot change registry");
  char current[257];
  bool hasCurrent = readValue(key, nullptr, current, 256);
  // An extension unknown before we associated it has one value, our default, and no subkeys, so
  // the whole key goes. With a backup there are two values, and the code below restores it
  // instead.
  if (countValues(key) <= 1 && countSubkeys(key) == 0 && hasCurrent &&
      strstr(current, "BrelvinView")) {
    RegCloseKey(key);
    deleteRegistryKey(classes, ext);
    return 0;
  }
  char backup[257];
  DWORD type = REG_SZ, size = 0;
  if (readValue(key, kBackupValue, backup, 256, &type, &size)) {
    // Type and size are written back as they were read, so the size already counts a stored
    // terminator. The backup is then dropped, so a second restore cannot apply it again.
    RegSetValueExA(key, nullptr, 0, type, reinterpret_cast<const BYTE *>(backup), size);
    RegDeleteValueA(key, kBackupValue);
  } else if (hasCurrent && strstr(current, "BrelvinView")) {
    RegDeleteValueA(key, nullptr);
  }
  RegCloseKey(key);
  return 0;
}

int ShellInstaller::setExtensionAssociation(const char *ext, int on) {
  return on ? associateExtension(ext) : restoreExtension(ext);
}

int ShellInstaller::associateGroup(int group, int on) {
  const char *const *extensions = archiveGroupExtensions(group);
  if (!extensions) return 9;
  // Every extension is handled; the first failure is the one reported.
  int first = 0;
  for (; *extensions; ++extensions) {
    int result = setExtensionAssociation(*extensions, on);
    if (result != 0 && first == 0) first = result;
  }
  return first;
}

// Either the default value or the backup value naming our ProgID counts. Text too long for the
// room fails to read and could not equal the 18-character ProgID anyway.
bool ShellInstaller::isExtensionAssociated(const char *ext) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(rootOr(classesRoot, HKEY_CLASSES_ROOT), ext, 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return false;
  char backup[101], current[101];
  bool hasBackup = readValue(key, kBackupValue, backup, 100);
  bool hasCurrent = readValue(key, nullptr, current, 100);
  RegCloseKey(key);
  return (hasBackup && strcmp(backup, kArchiveProgId) == 0) ||
         (hasCurrent && strcmp(current, kArchiveProgId) == 0);
}

// Builds "<folder>\<group>\<name>.lnk" and leaves out the group level when the group is empty.
// Like the desktop links, it needs COM initialised on the calling thread. An existing link of that
// name is replaced, as nothing looks for it first.
int ShellInstaller::createStartMenuLink(int folderId, const char *group, const char *name,
                                        const char *target) {
  char folder[360];
  if (specialFolderPath(folderId, folder, sizeof folder) != 0) return 9;
  char linkFile[360];
  snprintf(linkFile, sizeof linkFile, "%s\\%s%s%s.lnk", folder, group, *group ? "\\" : "", name);
  if (*group) {
    char groupFolder[360];
    snprintf(groupFolder, sizeof groupFolder, "%s\\%s", folder, group);
    // The result is not checked: the folder may already exist, and if it is truly missing the save
    // below fails and gives 9.
    CreateDirectoryA(groupFolder, nullptr);
  }
  IShellLinkA *link = nullptr;
  if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                       reinterpret_cast<void **>(&link)) != S_OK ||
      !link)
    return 9;
  link->SetPath(target);
  IPersistFile *file = nullptr;
  int result = 9;
  if (link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)) == S_OK && file) {
    wchar_t wide[512];
    toWide(linkFile, wide, 512);
    if (SUCCEEDED(file->Save(wide, TRUE))) result = 0;
    file->Release();
  }
  link->Release();
  return result;
}

int ShellInstaller::deleteStartMenuLink(int folderId, const char *group, const char *name) {
  char folder[360];
  if (specialFolderPath(folderId, folder, sizeof folder) != 0) return 0;
  char linkFile[360];
  snprintf(linkFile, sizeof linkFile, "%s\\%s%s%s.lnk", folder, group, *group ? "\\" : "", name);
  DeleteFileA(linkFile);
  if (*group) {
    char groupFolder[360];
    snprintf(groupFolder, sizeof groupFolder, "%s\\%s", folder, group);
    // Removes only an empty folder, so while the group still holds another link this does nothing.
    // The deletion of the last link takes the folder with it.
    RemoveDirectoryA(groupFolder);
  }
  return 0;
}

// The root goes straight to the registry calls, so it must be a real one; null is not replaced by
// a default.
int ShellInstaller::registerUninstall(void *root, const char *installFolder, const char *block,
                                      int64_t length) {
  // Must run before the table below, which points at versionText for DisplayVersion.
  versionFromImage(block, length);
  char remover[600];
  uninstallerPath(installFolder, remover, sizeof remover);
  // The shared programs folder is tried first, and the current user's folder takes over when the
  // link cannot be saved there. A failure of both does not change the result.
  if (createStartMenuLink(kCsidlCommonPrograms, kProductName, kUninstallLinkName, remover) != 0)
    createStartMenuLink(kCsidlPrograms, kProductName, kUninstallLinkName, remover);
  struct Entry {
    const char *name;
    const char *text;
  } const entries[] = {
      {"", "Remove Brelvin View entries"}, {"DisplayIcon", remover},
      {"DisplayName", kProductName},       {"DisplayVersion", versionText},
      {"Publisher", "Tarnhollow Technologies"}, {"UninstallString", remover},
      {"URLInfoAbout", BVIEW_INFO_URL},
  };
  int failed = 0;
  // The remaining values are still written after one fails, so the entry ends up as complete as
  // possible.
  for (const Entry &e : entries)
    if (writeRegistryString(root, kUninstallKey, e.name, e.text) != 0) failed = 1;
  return failed ? 5 : 0;
}

// Takes back what the registering methods set up, in both the user and the machine root and in
// both start menu folders, since it does not know which ones were used. Single failures are
// ignored; only an install key that cannot be opened stops it, before anything is changed.
int ShellInstaller::uninstall(int keepInstallKey) {
  if (!readInstallDir()) {
    showMessageBox("possibly missing admin rights", "cannot uninstall", BOX_OK | BOX_ICONERROR);
    return 9;
  }
  // Holds the same extensions as the four archive groups. One added to a group must be added here
  // too, or its association survives the uninstall.
  static const char *const kAll[] = {".zip", ".jar", ".ear", ".war", ".aar", ".xpi",
                                     ".tar", ".tgz", ".tbz2", ".gz",  ".bz2"};
  for (const char *ext : kAll) restoreExtension(ext);
  unregisterFolderVerb();
  unregisterArchiveVerb();
  HKEY machine = rootOr(machineRoot, HKEY_LOCAL_MACHINE);
  HKEY user = rootOr(userRoot, HKEY_CURRENT_USER);
  deleteRegistryKey(machine, kUninstallKey);
  deleteRegistryKey(user, kUninstallKey);
  char program[600];
  snprintf(program, sizeof program, "%s\\bview.exe", installDir);
  DeleteFileA(program);
  // In remove mode only the name decides what is deleted; the target and working folder are not
  // used. The desktop searched depends on allUsers.
  createDesktopLink(nullptr, program, kProductName, installDir, nullptr, 1);
  for (const char *link : {kProductName, kUninstallLinkName}) {
    deleteStartMenuLink(kCsidlCommonPrograms, kProductName, link);
    deleteStartMenuLink(kCsidlPrograms, kProductName, link);
  }
  // Comes last, after the recorded folder has been used. The installDir field keeps its copy when
  // the key is gone.
  if (!keepInstallKey) {
    deleteRegistryKey(user, kInstallKey);
    deleteRegistryKey(machine, kInstallKey);
  }
  return 0;
}

// Picks the desktop shared by all users when the global installer's allUsers is set, so
// setAllUsers has to be called before this.
int createDesktopLink(void *ownerWindow, const char *target, const char *name,
                      const char *workDir, const char *arguments, int remove) {
  return desktopLink(static_cast<HWND>(ownerWindow),
                     shellInstaller.isAllUsers() ? kCsidlCommonDesktop : kCsidlDesktop, target,
                     name, workDir, arguments, remove);
}

// Ignores allUsers and never removes: the link goes to the current user's desktop.
int createDesktopShortcut(void *ownerWindow, const char *target, const char *name,
                          const char *workDir, const char *arguments) {
  return desktopLink(static_cast<HWND>(ownerWindow), kCsidlDesktop, target, name, workDir,
                     arguments, 0);
}

int createDesktopIcon(void *ownerWindow) {
  HWND owner = static_cast<HWND>(ownerWindow);
  if (showMessageBox("Make sure that bview.exe is located in a folder\nother than the desktop, "
                     "otherwise you will end up\nwith two icons.\n\nDo you want to create an "
                     "icon now?\n",
                     "Brelvin View Desktop Icon Creation", BOX_YESNO | BOX_ICONQUESTION,
                     owner) != ANSWER_YES)
    return 1;
  const char *own = ownExecutablePath();
  if (!own) {
    showMessageBox("Cannot create a shortcut icon.\nPlease rename my executable file,\nor create "
                   "a shortcut manually.\n",
                   "Brelvin View Desktop Icon Creation", BOX_OK | BOX_ICONINFO, owner);
    return 0;
  }
  char *path = strdup(own);
  if (!path) return 9 + reportOutOfMemory(1201, static_cast<int64_t>(strlen(own) + 1));
  char workDir[4096];
  snprintf(workDir, sizeof workDir, "%s", path);
  // Cuts at the last backslash to get the folder: "C:\Tools\bview.exe" gives "C:\Tools".
  if (char *slash = strrchr(workDir, '\\')) *slash = '\0';
  int result = createDesktopShortcut(GetDesktopWindow(), path, kProductName, workDir, "");
  free(path);
  // Codes 9 to 11 are failures and 4 means that the name is taken. A created icon shows no
  // message, and the return value is 0 in each of these cases.
  if (result > 5)
    showMessageBox("shortcut icon creation failed.", "error", BOX_OK | BOX_ICONERROR, owner);
  else if (result >= 1)
    showMessageBox("shortcut icon already exists.", "info", BOX_OK | BOX_ICONINFO, owner);
  return 0;
}
