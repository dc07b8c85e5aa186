// The registry and shell-link side of the shell integration, on scratch keys under the current
// user's Software key and in a temporary folder of the test's own Wine prefix.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <string>
#include <vector>

#include "base/message_box.h"
#include "config/shell_installer.h"

namespace {

// Parent of the scratch keys. Each test works in a key of its own below it.
const char kScratch[] = "Software\\BrelvinViewTests";

// Text of a value below the key, "<absent>" without the value, "<no key>" without the key.
std::string valueOf(HKEY root, const std::string &key, const char *name) {
  // A null name reads the default value of the key.
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
  // The buffer starts zeroed and the size given leaves out its last byte, so even a value stored
  // without a closing zero ends properly. A value over 1023 bytes fails the query and reads as
  // "<absent>".
  char buffer[1024] = {};
  DWORD size = sizeof buffer - 1, type = 0;
  LONG rc = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size);
  RegCloseKey(k);
  return rc == ERROR_SUCCESS ? std::string(buffer) : "<absent>";
}

// A failed ASSERT leaves only this helper; the test that called it runs on.
void putValue(HKEY root, const std::string &key, const char *name, const std::string &text) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  // The size counts the closing zero, which belongs to the data of a REG_SZ value.
  RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                 static_cast<DWORD>(text.size() + 1));
  RegCloseKey(k);
}

// Points the three roots of the global shellInstaller at scratch keys, so the calls under test
// write there instead of to the real class, user and machine keys.
class ShellRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    // Both Windows builds share the prefix's registry and Wine reuses process ids: a base of its
    // own for every test.
    base = std::string(kScratch) + "\\run" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(GetTickCount64());
    // open builds its path from base, so base has to be set before these three calls.
    classes = open("classes");
    user = open("user");
    machine = open("machine");
    shellInstaller.classesRoot = classes;
    shellInstaller.userRoot = user;
    shellInstaller.machineRoot = machine;
    shellInstaller.resetLastError();
  }
  void TearDown() override {
    // shellInstaller outlives the test and must not keep handles that are closed just below.
    shellInstaller.classesRoot = shellInstaller.userRoot = shellInstaller.machineRoot = nullptr;
    shellInstaller.resetLastError();
    // A root that could not be created is null and has nothing to close.
    for (HKEY k : {classes, user, machine})
      if (k) RegCloseKey(k);
    // Only the test's own base goes: the shared parent may be half-way through another test
    // process's RegCreateKeyEx, which fails once the parent is deleted under it.
    RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str());
  }
  // Creates the key if needed. The caller owns the handle: TearDown closes the three roots, and a
  // test closes further ones itself.
  HKEY open(const char *name) {
    HKEY k = nullptr;
    std::string path = base + "\\" + name;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &k, nullptr),
              ERROR_SUCCESS);
    return k;
  }
  // The value name is arbitrary, since only the answer "<no key>" counts.
  bool hasKey(const std::string &key) { return valueOf(classes, key, "x") != "<no key>"; }
  std::string base;
  HKEY classes = nullptr, user = nullptr, machine = nullptr;
};

// Associating puts the earlier default value into a backup value of the same key. Restoring puts
// it back, and deletes the key if the association had created it and nothing else is in it.
TEST_F(ShellRegistryTest, AssociationsRestoreWhatWasThere) {
  // More than a hundred characters, to show that a long earlier value comes back uncut.
  const std::string longProgId = "Vendor.ArchiveTool.Document.Compressed.Folder.Handler." +
                                 std::string(60, 'v');
  struct Case {
    const char *name;
    const char *before;   // default value before, null: no key
    const char *extra;    // another value's name already there, or null
    const char *steps;    // a associate, r restore
    const char *defaultAfter;  // "<no key>" when the key is gone
    const char *backupAfter;
    bool associatedAfter;
  } const cases[] = {
      {"new key", nullptr, nullptr, "a", "BrelvinViewArchive", "<absent>", true},
      {"new key restored", nullptr, nullptr, "ar", "<no key>", "<no key>", false},
      {"other program", "WinThing.zip", nullptr, "a", "BrelvinViewArchive", "WinThing.zip", true},
      {"other program restored", "WinThing.zip", nullptr, "ar", "WinThing.zip", "<absent>", false},
      {"only another program, restored", "WinThing.zip", nullptr, "r", "WinThing.zip", "<absent>", false},
      {"associated twice, restored", "WinThing.zip", nullptr, "aar", "WinThing.zip", "<absent>", false},
      {"long earlier ProgID restored", longProgId.c_str(), nullptr, "ar", longProgId.c_str(), "<absent>", false},
      {"new key with a content type, restored", nullptr, "Content Type", "ar", "<absent>", "<absent>", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one root, so each begins by removing what the last one left.
    RegDeleteTreeA(classes, ".zip");
    if (c.before) putValue(classes, ".zip", nullptr, c.before);
    // The letters run in order. For "aar" the second association finds its own
    // "BrelvinViewArchive" in place and must not save it over the backup "WinThing.zip", or the
    // restore would bring back the wrong program.
    for (const char *s = c.steps; *s; ++s) {
      // The extra value arrives after the association, as if another program had added it. The
      // restore then has to keep the key and remove only the default value.
      if (*s == 'r' && c.extra) putValue(classes, ".zip", c.extra, "application/zip");
      EXPECT_EQ(*s == 'a' ? shellInstaller.associateExtension(".zip")
                          : shellInstaller.restoreExtension(".zip"),
                0);
    }
    EXPECT_EQ(valueOf(classes, ".zip", nullptr), c.defaultAfter);
    EXPECT_EQ(valueOf(classes, ".zip", "BrelvinViewBackupEntry"), c.backupAfter);
    EXPECT_EQ(shellInstaller.isExtensionAssociated(".zip"), c.associatedAfter);
  }
  // Checked once after all the cases: none of these calls may leave a message behind.
  EXPECT_EQ(shellInstaller.takeError(), nullptr);
}

TEST_F(ShellRegistryTest, DoubleAssociationThroughAGroupKeepsTheUsersProgram) {
  // ".ear" associated before, ".jar" not: associating the whole group again must not lose the
  // association that ".ear" had before either time.
  putValue(classes, ".ear", nullptr, "JavaTool.ear");
  putValue(classes, ".jar", nullptr, "JavaTool.jar");
  ASSERT_EQ(shellInstaller.associateExtension(".ear"), 0);
  // Group 2 holds the four extensions listed below. The second argument is 1 to associate and 0 to
  // restore.
  ASSERT_EQ(shellInstaller.associateGroup(2, 1), 0);
  for (const char *ext : {".jar", ".ear", ".war", ".aar"})
    EXPECT_EQ(valueOf(classes, ext, nullptr), "BrelvinViewArchive") << ext;
  ASSERT_EQ(shellInstaller.associateGroup(2, 0), 0);
  EXPECT_EQ(valueOf(classes, ".ear", nullptr), "JavaTool.ear");
  EXPECT_EQ(valueOf(classes, ".jar", nullptr), "JavaTool.jar");
  // These two had no key before the group was associated, so restoring removes the key altogether.
  EXPECT_FALSE(hasKey(".war"));
  EXPECT_FALSE(hasKey(".aar"));
  // There is no group 5, and the call is refused with 9.
  EXPECT_EQ(shellInstaller.associateGroup(5, 1), 9);
}

TEST_F(ShellRegistryTest, FolderVerbAndArchiveVerb) {
  ASSERT_EQ(shellInstaller.registerFolderVerb("C:\\tools\\bview.exe"), 0);
  EXPECT_EQ(valueOf(classes, "Folder\\shell\\BView", nullptr), "Browse with Brelvin View");
  // Program and placeholder are both in quotes, so that a path with spaces arrives as one
  // argument.
  EXPECT_EQ(valueOf(classes, "Folder\\shell\\BView\\command", nullptr),
            "\"C:\\tools\\bview.exe\" \"%L\"");
  EXPECT_EQ(shellInstaller.unregisterFolderVerb(), 0);
  EXPECT_FALSE(hasKey("Folder\\shell\\BView"));

  EXPECT_FALSE(shellInstaller.isArchiveVerbRegistered());
  ASSERT_EQ(shellInstaller.registerArchiveVerb(), 0);
  EXPECT_TRUE(shellInstaller.isArchiveVerbRegistered());
  EXPECT_EQ(valueOf(classes, "BrelvinViewArchive", nullptr), "BView Browsable Archive");
  EXPECT_EQ(valueOf(classes, "BrelvinViewArchive\\shell\\open", nullptr), "Browse with Brelvin View");
  // registerArchiveVerb takes no path and registers the running program, which in this test is the
  // test executable itself.
  char exe[600];
  GetModuleFileNameA(nullptr, exe, sizeof exe);
  EXPECT_EQ(valueOf(classes, "BrelvinViewArchive\\shell\\open\\command", nullptr),
            "\"" + std::string(exe) + "\" \"%1\"");
  EXPECT_EQ(shellInstaller.unregisterArchiveVerb(), 0);
  EXPECT_FALSE(shellInstaller.isArchiveVerbRegistered());
  // Unregistering removes the whole key, not just the open verb below it.
  EXPECT_FALSE(hasKey("BrelvinViewArchive"));
}

TEST_F(ShellRegistryTest, WritesThatFailAreReported) {
  // A root whose key is gone takes no writes.
  HKEY gone = open("gone");
  // The handle stays open while its key is deleted, and Windows then refuses new subkeys through
  // it.
  RegDeleteTreeA(HKEY_CURRENT_USER, (base + "\\gone").c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, (base + "\\gone").c_str());
  shellInstaller.classesRoot = gone;
  // The two verbs report 11 for a failed write, while an extension reports 10.
  EXPECT_EQ(shellInstaller.registerFolderVerb("C:\\bview.exe"), 11);
  EXPECT_EQ(shellInstaller.registerArchiveVerb(), 11);
  // Taking the message also clears it, so the same text further down must come from the call for
  // ".zip".
  EXPECT_STREQ(shellInstaller.takeError(), "cannot write registry");
  EXPECT_EQ(shellInstaller.associateExtension(".zip"), 10);
  EXPECT_STREQ(shellInstaller.takeError(), "cannot write registry");
  // TearDown closes only the three roots of the fixture, so this handle has to be closed here.
  RegCloseKey(gone);
}

TEST_F(ShellRegistryTest, AFailedExtensionInAGroupIsReported) {
  // ".tar" is a link to a key that cannot exist, so it cannot be opened; the extensions after
  // it are still associated.
  HKEY tar = nullptr;
  ASSERT_EQ(RegCreateKeyExA(classes, ".tar", 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &tar, nullptr),
            ERROR_SUCCESS);
  const wchar_t target[] = L"\\Registry\\Nowhere\\at all";
  // The target of a registry link is stored without its closing zero, hence the size less one
  // character.
  ASSERT_EQ(RegSetValueExW(tar, L"SymbolicLinkValue", 0, REG_LINK,
                           reinterpret_cast<const BYTE *>(target), sizeof target - sizeof(wchar_t)),
            ERROR_SUCCESS);
  RegCloseKey(tar);
  // The group carries on past the extension that fails and still gives its code, 10, at the end.
  EXPECT_EQ(shellInstaller.associateGroup(3, 1), 10);
  EXPECT_STREQ(shellInstaller.takeError(), "cannot write registry");
  for (const char *ext : {".gz", ".tgz", ".tbz2", ".bz2"})
    EXPECT_EQ(valueOf(classes, ext, nullptr), "BrelvinViewArchive") << ext;
  // The link itself has to go by its handle, or the scratch tree cannot be deleted.
  using DeleteKeyFn = LONG(WINAPI *)(HANDLE);
  // NtDeleteKey is looked up in ntdll at run time. The cast goes through a void pointer because
  // the two function types do not match.
  auto deleteKey = reinterpret_cast<DeleteKeyFn>(
      reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtDeleteKey")));
  ASSERT_NE(deleteKey, nullptr);
  // The open-link option opens the link itself; a normal open would follow it to the target that
  // does not exist.
  ASSERT_EQ(RegOpenKeyExA(classes, ".tar", REG_OPTION_OPEN_LINK, DELETE, &tar), ERROR_SUCCESS);
  EXPECT_EQ(deleteKey(tar), 0);
  RegCloseKey(tar);
}

TEST_F(ShellRegistryTest, InstallRecordAndUninstallEntry) {
  // Without a record the result is null, not an empty text.
  EXPECT_EQ(shellInstaller.readInstallDir(), nullptr);
  ASSERT_EQ(shellInstaller.writeInstallDir("C:\\Program Files\\BView\\"), 0);
  EXPECT_STREQ(shellInstaller.readInstallDir(), "C:\\Program Files\\BView\\");
  EXPECT_EQ(valueOf(user, "Software\\Tarnhollow\\BrelvinView", "InstallDir"),
            "C:\\Program Files\\BView\\");

  // Start menu folders that cannot be found: the entry is still written.
  specialFolderHook = [](int, char *, int) { return 11; };
  const char image[] = "..$version: bview vernum=3.07,..";
  // The display version 3.07 comes from the record inside the image bytes. The length leaves out
  // the closing zero of the literal.
  EXPECT_EQ(shellInstaller.registerUninstall(machine, "C:\\Program Files\\BView\\", image,
                                             sizeof image - 1),
            0);
  specialFolderHook = nullptr;
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brelvin View";
  const char *expected[][2] = {
      {"", "Remove Brelvin View entries"},
      {"DisplayIcon", "C:\\Program Files\\BView\\bvremove.exe"},
      {"DisplayName", "Brelvin View"},
      {"DisplayVersion", "3.07"},
      {"Publisher", "Tarnhollow Technologies"},
      {"UninstallString", "C:\\Program Files\\BView\\bvremove.exe"},
  };
  // An empty name in the table stands for the default value, which is asked for with null.
  for (auto &e : expected) EXPECT_EQ(valueOf(machine, key, *e[0] ? e[0] : nullptr), e[1]) << e[0];

  // The uninstall takes away what registering wrote, and the install record.
  shellInstaller.registerFolderVerb("C:\\Program Files\\BView\\bview.exe");
  shellInstaller.registerArchiveVerb();
  // ".zip" belonged to another program and ".tgz" had no key, so the uninstall has to restore the
  // one and delete the other.
  putValue(classes, ".zip", nullptr, "WinThing.zip");
  shellInstaller.associateExtension(".zip");
  shellInstaller.associateExtension(".tgz");
  specialFolderHook = [](int, char *, int) { return 11; };
  EXPECT_EQ(shellInstaller.uninstall(0), 0);
  specialFolderHook = nullptr;
  EXPECT_EQ(valueOf(classes, ".zip", nullptr), "WinThing.zip");
  EXPECT_FALSE(hasKey(".tgz"));
  EXPECT_FALSE(hasKey("Folder\\shell\\BView"));
  EXPECT_FALSE(hasKey("BrelvinViewArchive"));
  EXPECT_EQ(valueOf(machine, key, "DisplayName"), "<no key>");
  EXPECT_EQ(shellInstaller.readInstallDir(), nullptr);

  // The hook captures nothing, so what it writes to must be static.
  static std::string box;
  messageBoxHook = [](const char *text, const char *caption, unsigned) -> int {
    box = std::string(caption) + ": " + text;
    return ANSWER_OK;
  };
  // The first uninstall removed the install record and the entries. A second one finds nothing to
  // remove, gives 9 and tells the user in a box.
  EXPECT_EQ(shellInstaller.uninstall(0), 9);
  messageBoxHook = nullptr;
  EXPECT_EQ(box, "cannot uninstall: possibly missing admin rights");
}

// Links go into a fresh temporary folder that stands in for the desktop and the start menu.
class ShellLinkTest : public testing::Test {
 protected:
  // A static function with a static string, because the folder hook captures nothing and so cannot
  // reach a member of the fixture.
  static std::string &folder() {
    static std::string f;
    return f;
  }
  void SetUp() override {
    // Shell links are COM objects, so COM must be started on this thread first. TearDown ends it
    // after the files are gone.
    CoInitialize(nullptr);
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder() = std::string(temp) + "bview-links-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder().c_str(), nullptr);
    specialFolderHook = [](int, char *buffer, int size) {
      snprintf(buffer, static_cast<size_t>(size), "%s", folder().c_str());
      return 0;
    };
  }
  void TearDown() override {
    specialFolderHook = nullptr;
    messageBoxHook = nullptr;
    // RemoveDirectoryA takes only empty folders, so the links go first, then the group folder,
    // then the folder around it. Names that a test did not create simply fail to delete.
    for (const char *name : {"\\Brelvin View.lnk", "\\Other.lnk", "\\BV Group\\Uninstall it.lnk"})
      DeleteFileA((folder() + name).c_str());
    RemoveDirectoryA((folder() + "\\BV Group").c_str());
    RemoveDirectoryA(folder().c_str());
    CoUninitialize();
  }
  static bool exists(const std::string &name) {
    return GetFileAttributesA((folder() + name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
};

TEST_F(ShellLinkTest, DesktopShortcutIsFoundByItsNameAndRemoved) {
  char exe[600];
  GetModuleFileNameA(nullptr, exe, sizeof exe);
  // With 1 as its last argument this call looks for the link and removes it. It gives 0 here as
  // there is none yet, and 4 further down, where it finds one.
  EXPECT_EQ(createDesktopLink(nullptr, exe, "Brelvin View", folder().c_str(), nullptr, 1), 0);
  ASSERT_EQ(createDesktopShortcut(nullptr, exe, "Brelvin View", folder().c_str(), ""), 0);
  EXPECT_TRUE(exists("\\Brelvin View.lnk"));
  // Another target under the same name still counts as there.
  EXPECT_EQ(createDesktopShortcut(nullptr, "C:\\elsewhere.exe", "Brelvin View", nullptr, nullptr), 4);
  // A link under another name shows that the removal goes by name: it must still be there at the
  // end.
  ASSERT_EQ(createDesktopShortcut(nullptr, exe, "Other", nullptr, nullptr), 0);
  EXPECT_EQ(createDesktopLink(nullptr, exe, "Brelvin View", nullptr, nullptr, 1), 4);
  EXPECT_FALSE(exists("\\Brelvin View.lnk"));
  EXPECT_TRUE(exists("\\Other.lnk"));
}

TEST_F(ShellLinkTest, DesktopIconCommandBoxes) {
  // Static for the same reason as the folder: the hook below captures nothing.
  static std::vector<std::string> boxes;
  static int answer;
  boxes.clear();
  messageBoxHook = [](const char *text, const char *caption, unsigned) -> int {
    boxes.push_back(std::string(caption) + ": " + text);
    return answer;
  };
  answer = ANSWER_NO;
  // Answering no ends the command with 1 before a link is written.
  EXPECT_EQ(createDesktopIcon(nullptr), 1);
  EXPECT_FALSE(exists("\\Brelvin View.lnk"));
  answer = ANSWER_YES;
  EXPECT_EQ(createDesktopIcon(nullptr), 0);
  EXPECT_TRUE(exists("\\Brelvin View.lnk"));
  EXPECT_EQ(createDesktopIcon(nullptr), 0);
  // The refused run shows one box, the successful run only its question, and the third run a
  // question and the notice that the icon exists: 1 + 1 + 2 = 4.
  ASSERT_EQ(boxes.size(), 4u);
  // Searching backwards from position 0 can match only at the start, so this compares the
  // beginning of the text.
  EXPECT_EQ(boxes[0].rfind("Brelvin View Desktop Icon Creation: Make sure that bview.exe", 0), 0u);
  EXPECT_EQ(boxes[3], "info: shortcut icon already exists.");

  // A desktop folder that cannot take the file: the save fails and says so.
  boxes.clear();
  specialFolderHook = [](int, char *buffer, int size) {
    snprintf(buffer, static_cast<size_t>(size), "%s\\no such folder", folder().c_str());
    return 0;
  };
  EXPECT_EQ(createDesktopShortcut(nullptr, "C:\\x.exe", "Brelvin View", nullptr, nullptr), 11);
  // The answer is still yes from before. The command gives 0 even though the save failed, so the
  // failure shows only in the second box.
  EXPECT_EQ(createDesktopIcon(nullptr), 0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "error: shortcut icon creation failed.");
}

TEST_F(ShellLinkTest, StartMenuLinkInItsGroup) {
  // The hook pays no attention to the folder number and leads to the temporary folder. The call
  // has to create the group folder in it.
  ASSERT_EQ(shellInstaller.createStartMenuLink(0x17, "BV Group", "Uninstall it", "C:\\bv\\bvremove.exe"), 0);
  EXPECT_TRUE(exists("\\BV Group\\Uninstall it.lnk"));
  EXPECT_EQ(shellInstaller.deleteStartMenuLink(0x17, "BV Group", "Uninstall it"), 0);
  EXPECT_FALSE(exists("\\BV Group\\Uninstall it.lnk"));
  // Deleting the last link takes the emptied group folder with it.
  EXPECT_FALSE(exists("\\BV Group"));
  specialFolderHook = [](int, char *buffer, int size) {
    snprintf(buffer, static_cast<size_t>(size), "%s\\missing", folder().c_str());
    return 0;
  };
  // With an empty group name the link would go straight into the start menu folder. That folder
  // does not exist here, so the call gives 9.
  EXPECT_EQ(shellInstaller.createStartMenuLink(0x17, "", "Uninstall it", "C:\\bv\\bvremove.exe"), 9);
}

}  // namespace
