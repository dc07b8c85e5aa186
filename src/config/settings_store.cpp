/*
 * Keeps the setup dialog's values in one static table addressed by item id, and applies
 * configuration key words to it. allocate has to run first, because the text and list setters
 * refuse an item without a buffer; init then fills in the defaults, and applyKeyword lays the
 * configured values over them. The value setters end in touch, which passes stored items on to
 * configFile, while the code that restores defaults writes the items directly. A font is spread
 * over a name item, a number list and mostly a spacing item, tied together by kSlotItems.
 */
#include "config/settings_store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/md5.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "config/config_file.h"
#include "config/shell_installer.h"
#include "base/app_log.h"

// The values live in the global SettingsTable, not in this object, so a second BVConfig would read
// and change the same settings.
BVConfig settingsStore;
// Which main font is in use, kept outside the table. applyKeyword sets it to 1, and init derives
// the two main font boxes from it, so the choice survives a reset of the table.
uint8_t useMainFont2 = 0;
// The bit of value 2 selects book font 2. applyKeyword ORs it in and init tests only that bit, so
// other bits pass through both unharmed.
int32_t bookmarkFontIndex = 0;

// id, page, key, type, capacity, caption, value text, value, default text, default value, flags,
// help text. Items with a key word are Stored; the help texts are shown by the setup dialog.
SettingItem SettingsTable[kSettingCount] = {
    {101, 0, "", SettingType::Button, 0, "config", nullptr, 0, "", 0, 0, "Shows the configuration page: the configuration file, bookmarks, the Explorer registration and the desktop icon."},
    {102, 0, "", SettingType::Button, 0, "workspace", nullptr, 0, "", 0, 0, "Shows the workspace page: what is loaded from a folder, and the automatic reload of changed files."},
    {103, 0, "", SettingType::Button, 0, "fonts", nullptr, 0, "", 0, 0, "Shows the fonts page: the main, book and menu fonts and their line spacing."},
    {104, 0, "", SettingType::Button, 0, "search, edit", nullptr, 0, "", 0, 0, "Shows the search and edit page: the search defaults of new views and the text editor settings."},
    {105, 0, "", SettingType::Button, 0, "general", nullptr, 0, "", 0, 0, "Shows the page of general settings."},
    {106, 1, "", SettingType::Label, 0, "configuration file", nullptr, 0, "", 0, 0, "The configuration file holds all settings of this dialog, your key commands and colours."},
    {107, 1, "", SettingType::Text, 100, "current path:", nullptr, 0, "", 0, 0, "Where the configuration file is, or where it would be created."},
    {108, 1, "", SettingType::Text, 512, "", nullptr, 0, "", 0, 0, "The path of the configuration file. Changes made in this dialog are written to it on exit when \"save the configuration file on exit\" is on."},
    {109, 1, "", SettingType::Button, 0, "edit", nullptr, 0, "", 0, 0, ""},
    {110, 1, "", SettingType::Button, 0, "reload", nullptr, 0, "", 0, 0, "Reads the configuration file again when it changed on disk since it was loaded."},
    {111, 1, "", SettingType::Button, 0, "load from ...", nullptr, 0, "", 0, 0, "Loads another configuration file, chosen from a file dialog, and uses it from now on."},
    {112, 1, "", SettingType::Button, 0, "create to ...", nullptr, 0, "", 0, 0, "Creates a new configuration file with all default settings at a path that you choose. The file is then loaded and used."},
    {113, 1, "", SettingType::Label, 0, "bookmarks", nullptr, 0, "", 0, 0, "Bookmarks are kept in numbered bookmark sets; each set is a file beside the path below."},
    {114, 1, "", SettingType::Text, 100, "current path:", nullptr, 0, "", 0, 0, "Where the bookmark files are kept."},
    {115, 1, "", SettingType::Text, 512, "", nullptr, 0, "", 0, 0, "The path of the bookmark files. It follows the workspace, or what the option -book gave."},
    {116, 1, "", SettingType::Button, 0, "load from ...", nullptr, 0, "", 0, 0, "Loads a bookmark set from a file that you choose. Changes of the current set are saved first."},
    {117, 1, "", SettingType::Button, 0, "save to ...", nullptr, 0, "", 0, 0, "Saves the bookmarks to another path that you choose. After the next start they are used again through \"load from ...\" or the option -book."},
    {118, 1, "", SettingType::Button, 0, "clear", nullptr, 0, "", 0, 0, "Removes all bookmarks of the current bookmark set, after asking."},
    {119, 1, "", SettingType::Button, 0, "recent errors", nullptr, 0, "", 0, 0, "Shows the recent error messages with their details."},
    {120, 1, "", SettingType::Button, 0, "copy bookmarks to clipboard", nullptr, 0, "", 0, 0, "Copies all bookmarks of the current set as a text list to the clipboard."},
    {121, 1, "", SettingType::Button, 0, "import bookmarks from clipboard", nullptr, 0, "", 0, 0, "Adds the bookmarks of a bookmark list on the clipboard to the current set."},
    {122, 1, "addbmbottom", SettingType::Check, 100, "always add bookmarks at the bottom of the list", nullptr, 0, "0", 0, SettingFlag::Stored, "New bookmarks are always added at the bottom of the bookmark list, instead of after the current bookmark."},
    {123, 1, "", SettingType::Label, 0, "Register Brelvin View in Windows Explorer", nullptr, 0, "", 0, 0, "Brelvin View can be started from the context menu of folders, and archive files can be opened with it."},
    {124, 1, "", SettingType::Check, 100, "add popup menu entry to folders, and register file extensions:", nullptr, 0, "0", 0, 0, "Adds \"Browse with Brelvin View\" to the context menu of every folder in Explorer and registers Brelvin View as a program for archive files. This may need administrator rights."},
    {125, 1, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {126, 1, "", SettingType::Check, 100, "all", nullptr, 0, "0", 0, SettingFlag::Disabled, "Opens all archive types below with Brelvin View. The previous program of each type is kept and comes back when you untick its box."},
    {127, 1, "", SettingType::Check, 100, ".zip", nullptr, 0, "0", 0, SettingFlag::Disabled, "Opens .zip files with Brelvin View. Untick to give them back to the program they had before."},
    {128, 1, "", SettingType::Check, 100, ".jar/ear/war/aar", nullptr, 0, "0", 0, SettingFlag::Disabled, "Opens .jar, .ear, .war and .aar files with Brelvin View. Untick to give them back to the program they had before."},
    {129, 1, "", SettingType::Check, 100, ".tar/gz/bz2", nullptr, 0, "0", 0, SettingFlag::Disabled, "Opens .tar, .gz, .tgz, .tbz2 and .bz2 files with Brelvin View. Untick to give them back to the program they had before."},
    {130, 1, "", SettingType::Check, 100, ".xpi", nullptr, 0, "0", 0, SettingFlag::Disabled, "Opens .xpi files with Brelvin View. Untick to give them back to the program they had before."},
    {131, 1, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, "Shows what the registration did."},
    {132, 1, "", SettingType::Button, 0, "create desktop icon", nullptr, 0, "", 0, 0, "Puts a shortcut icon for Brelvin View on your desktop. Keep bview.exe in a folder other than the desktop, or you get two icons."},
    {133, 1, "", SettingType::Label, 0, "additional infos", nullptr, 0, "", 0, 0, "Help texts, status messages, and the mouse and numeric keypad tester."},
    {134, 1, "", SettingType::Text, 2048, "", nullptr, 0, "", 0, SettingFlag::InfoArea, ""},
    {135, 2, "", SettingType::Label, 0, "workspace", nullptr, 0, "", 0, 0, "The workspace is the folder that is loaded, with the filters that apply to it."},
    {136, 2, "", SettingType::Text, 100, "current path:", nullptr, 0, "", 0, 0, "The folder that was loaded as the workspace."},
    {137, 2, "", SettingType::Text, 512, "", nullptr, 0, "", 0, 0, "The path of the workspace folder. Bookmarks are kept beside it."},
    {138, 2, "usefilemask", SettingType::Check, 100, "load only files matching", nullptr, 0, "0", 0, SettingFlag::Stored, "Loads only files whose names match the patterns at the right."},
    {139, 2, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {140, 2, "filemask", SettingType::Text, 512, ".cpp .hpp .txt", nullptr, 0, "", 0, SettingFlag::Stored, "File name patterns, separated by blanks, like .cpp .txt or *.log. A pattern with a leading ! excludes the files that match it."},
    {141, 2, "usedirmask", SettingType::Check, 100, "load only sub folders matching", nullptr, 0, "0", 0, SettingFlag::Stored, "Loads only sub folders whose names match the patterns at the right."},
    {142, 2, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {143, 2, "dirmask", SettingType::Text, 512, "!\\tmp", nullptr, 0, "", 0, SettingFlag::Stored, "Folder name patterns, separated by blanks. A leading backslash anchors a pattern at the start of a folder name; a leading ! and backslash excludes the folders that match."},
    {144, 2, "startuploadfilter", SettingType::Check, 100, "apply both filters when a single folder is given on start", nullptr, 0, "0", 0, SettingFlag::Stored, "Applies both filters also when a single folder is given on the command line."},
    {145, 2, "autoreload", SettingType::Check, 100, "reload changed files when the window is reactivated", nullptr, 0, "0", 0, SettingFlag::Stored, "Reloads files that changed on disk whenever the window is activated again."},
    {146, 2, "limitautoreload", SettingType::Check, 100, "limit auto reload to", nullptr, 0, "0", 0, SettingFlag::Stored, "Reloads only the files whose paths begin with one of the words at the right."},
    {147, 2, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {148, 2, "autoreloadmask", SettingType::Text, 2048, "mywork\\core mywork\\gui", nullptr, 0, "", 0, SettingFlag::Stored, "Beginnings of the paths of loaded files, separated by blanks; put a path with blanks into quotes. The number of matching files is shown below a moment after you type."},
    {149, 2, "reloaddelayonsize", SettingType::Check, 100, "skip files during auto reload larger than", nullptr, 0, "0", 0, SettingFlag::Stored, "Skips files larger than the size at the right when reloading automatically."},
    {150, 2, "reloaddelaysizemb", SettingType::Text, 512, "0", nullptr, 0, "", 0, SettingFlag::Stored, "The size limit in megabytes for the automatic reload."},
    {151, 2, "", SettingType::Text, 100, "mb", nullptr, 0, "", 0, 0, "Megabytes."},
    {152, 2, "loadsub", SettingType::Check, 100, "include sub folders", nullptr, 0, "1", 1, SettingFlag::Stored, "Loads the sub folders of a folder too."},
    {153, 2, "loadhidden", SettingType::Check, 100, "include hidden and system files", nullptr, 0, "0", 0, SettingFlag::Stored, "Loads hidden and system files too."},
    {154, 2, "loadzips", SettingType::Check, 100, "include archive contents", nullptr, 0, "0", 0, SettingFlag::Stored, "Loads the contents of archives (zip, tar, gz) as if they were folders."},
    {155, 2, "loadbin", SettingType::Check, 100, "extract text from binary files", nullptr, 0, "0", 0, SettingFlag::Stored, "Extracts the readable text of binary files and loads it."},
    {156, 2, "loadutf", SettingType::Check, 100, "load 16-bit wide character files", nullptr, 0, "0", 0, SettingFlag::Stored, "Loads files with 16-bit wide characters as text."},
    {157, 2, "appenddragdrop", SettingType::Check, 100, "always append on drag and drop", nullptr, 0, "0", 0, SettingFlag::Stored, "Files dropped onto a view are always appended to the loaded text, instead of replacing it."},
    {158, 2, "", SettingType::Button, 0, "reload workspace with new settings", nullptr, 0, "", 0, 0, "Loads the workspace folder again with the settings of this page."},
    {159, 2, "", SettingType::Label, 0, "additional infos", nullptr, 0, "", 0, 0, "Help texts and status messages."},
    {160, 2, "", SettingType::Text, 2048, "", nullptr, 0, "", 0, SettingFlag::InfoArea, ""},
    {161, 3, "", SettingType::Label, 0, "font selection", nullptr, 0, "", 0, 0, "The fonts of the views. The round buttons choose which of the two main fonts and which of the two book fonts is in use."},
    {162, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {163, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {164, 3, "", SettingType::Text, 100, "name", nullptr, 0, "", 0, 0, "The face name of each font."},
    {165, 3, "", SettingType::NumberList, 8, "", nullptr, 0, "", 0, 0, ""},
    {166, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {167, 3, "", SettingType::Text, 100, "line spacing", nullptr, 0, "", 0, 0, "Extra pixels between the lines of the font; negative values bring lines closer."},
    {168, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {169, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {170, 3, "", SettingType::Check, 100, "", nullptr, 0, "0", 0, 0, "Uses main font 1 for the text of the views."},
    {171, 3, "", SettingType::Text, 100, "main font 1:", nullptr, 0, "", 0, 0, "The first main font, for the text of the views."},
    {172, 3, "mainfont", SettingType::Text, 512, "fixedsys", nullptr, 0, "", 0, SettingFlag::Stored, "The face name of main font 1. Press \"change\" to choose another font."},
    {173, 3, "", SettingType::NumberList, 8, "", nullptr, 0, "", 0, 0, ""},
    {174, 3, "", SettingType::Button, 0, "change", nullptr, 0, "", 0, 0, "Chooses main font 1 from the font dialog. Only fixed-pitch fonts are offered."},
    {175, 3, "", SettingType::Number, 0, "", nullptr, 0, "", 0, 0, "The line spacing of main font 1."},
    {176, 3, "", SettingType::Button, 0, "-", nullptr, 0, "", 0, 0, "Brings the lines of main font 1 one pixel closer (down to -30)."},
    {177, 3, "", SettingType::Button, 0, "+", nullptr, 0, "", 0, 0, "Puts one pixel more between the lines of main font 1 (up to 100)."},
    {178, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {179, 3, "usemainfont2", SettingType::Check, 100, "", nullptr, 0, "0", 0, SettingFlag::Stored, "Uses main font 2 for the text of the views. CTRL+J switches between the two main fonts."},
    {180, 3, "", SettingType::Text, 100, "main font 2:", nullptr, 0, "", 0, 0, "The second main font, for the text of the views."},
    {181, 3, "mainfont2", SettingType::Text, 512, "Courier New", nullptr, 0, "", 0, SettingFlag::Stored, "The face name of main font 2. Press \"change\" to choose another font."},
    {182, 3, "", SettingType::NumberList, 8, "", nullptr, 0, "", 0, 0, ""},
    {183, 3, "", SettingType::Button, 0, "change", nullptr, 0, "", 0, 0, "Chooses main font 2 from the font dialog. Only fixed-pitch fonts are offered."},
    {184, 3, "", SettingType::Number, 0, "", nullptr, 0, "", 0, 0, "The line spacing of main font 2."},
    {185, 3, "", SettingType::Button, 0, "-", nullptr, 0, "", 0, 0, "Brings the lines of main font 2 one pixel closer (down to -30)."},
    {186, 3, "", SettingType::Button, 0, "+", nullptr, 0, "", 0, 0, "Puts one pixel more between the lines of main font 2 (up to 100)."},
    {187, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {188, 3, "", SettingType::Check, 100, "", nullptr, 0, "0", 0, 0, "Uses book font 1 for the bookmark list and the small texts."},
    {189, 3, "", SettingType::Text, 100, "book font 1:", nullptr, 0, "", 0, 0, "The first book font, for the bookmark list and the small texts."},
    {190, 3, "bookfont", SettingType::Text, 512, "Arial", nullptr, 0, "", 0, SettingFlag::Stored, "The face name of book font 1. Press \"change\" to choose another font."},
    {191, 3, "", SettingType::NumberList, 8, "", nullptr, 0, "", 0, 0, ""},
    {192, 3, "", SettingType::Button, 0, "change", nullptr, 0, "", 0, 0, "Chooses book font 1 from the font dialog."},
    {193, 3, "", SettingType::Number, 0, "", nullptr, 0, "-1", -1, 0, "The line spacing of book font 1."},
    {194, 3, "", SettingType::Button, 0, "-", nullptr, 0, "", 0, 0, "Brings the lines of book font 1 one pixel closer (down to -30)."},
    {195, 3, "", SettingType::Button, 0, "+", nullptr, 0, "", 0, 0, "Puts one pixel more between the lines of book font 1 (up to 100)."},
    {196, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {197, 3, "usebookfont2", SettingType::Check, 100, "", nullptr, 0, "0", 0, SettingFlag::Stored, "Uses book font 2 for the bookmark list and the small texts. CTRL+SHIFT+J switches between the two book fonts."},
    {198, 3, "", SettingType::Text, 100, "book font 2:", nullptr, 0, "", 0, 0, "The second book font, for the bookmark list and the small texts."},
    {199, 3, "bookfont2", SettingType::Text, 512, "Courier New", nullptr, 0, "", 0, SettingFlag::Stored, "The face name of book font 2. Press \"change\" to choose another font."},
    {200, 3, "", SettingType::NumberList, 8, "", nullptr, 0, "", 0, 0, ""},
    {201, 3, "", SettingType::Button, 0, "change", nullptr, 0, "", 0, 0, "Chooses book font 2 from the font dialog."},
    {202, 3, "", SettingType::Number, 0, "", nullptr, 0, "", 0, 0, "The line spacing of book font 2."},
    {203, 3, "", SettingType::Button, 0, "-", nullptr, 0, "", 0, 0, "Brings the lines of book font 2 one pixel closer (down to -30)."},
    {204, 3, "", SettingType::Button, 0, "+", nullptr, 0, "", 0, 0, "Puts one pixel more between the lines of book font 2 (up to 100)."},
    {205, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {206, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {207, 3, "", SettingType::Text, 100, "menu font:", nullptr, 0, "", 0, 0, "The font of the menus and buttons in the views."},
    {208, 3, "menufont", SettingType::Text, 512, "Courier New", nullptr, 0, "", 0, SettingFlag::Stored, "The face name of the menu font. Press \"change\" to choose another font."},
    {209, 3, "", SettingType::NumberList, 8, "", nullptr, 0, "", 0, 0, ""},
    {210, 3, "", SettingType::Button, 0, "change", nullptr, 0, "", 0, 0, "Chooses the menu font from the font dialog."},
    {211, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {212, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {213, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {214, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {215, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {216, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {217, 3, "", SettingType::Button, 0, "reset to defaults", nullptr, 0, "", 0, 0, "Sets all five fonts and their line spacing back to the defaults."},
    {218, 3, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {219, 3, "", SettingType::Label, 0, "additional infos", nullptr, 0, "", 0, 0, "Help texts and status messages."},
    {220, 3, "", SettingType::Text, 2048, "", nullptr, 0, "", 0, SettingFlag::InfoArea, ""},
    {221, 4, "", SettingType::Label, 0, "whenever a new view is created, activate ...", nullptr, 0, "", 0, 0, "These settings are the start values of every new view; each view can change them on its own."},
    {222, 4, "autofilter", SettingType::Check, 100, "auto filter mode", nullptr, 0, "1", 1, SettingFlag::Stored, "New views start in auto filter mode: a search shows the filtered view of the matching lines."},
    {223, 4, "casesearch", SettingType::Check, 100, "case-sensitive search", nullptr, 0, "0", 0, SettingFlag::Stored, "New views search case-sensitively."},
    {224, 4, "searchseq", SettingType::Check, 100, "enforce the word sequence of \"foo*bar\"", nullptr, 0, "1", 1, SettingFlag::Stored, "New views find \"foo*bar\" only where foo comes before bar."},
    {225, 4, "markcase", SettingType::Check, 100, "case-sensitive word highlights", nullptr, 0, "0", 0, SettingFlag::Stored, "Word highlights tell upper and lower case apart."},
    {226, 4, "accentsearch", SettingType::Check, 100, "accent-sensitive search", nullptr, 0, "1", 1, SettingFlag::Stored, "New views tell accented letters from plain ones when searching."},
    {227, 4, "allowops", SettingType::Check, 100, "AND OR NOT as operators", nullptr, 0, "1", 1, SettingFlag::Stored, "New views treat the words AND, OR and NOT in the find mask as operators."},
    {228, 4, "punctsearch", SettingType::Check, 100, "punctuation-sensitive search", nullptr, 0, "1", 1, SettingFlag::Stored, "New views take punctuation into account when searching."},
    {229, 4, "oneclicksearch", SettingType::Check, 100, "one click search", nullptr, 0, "0", 0, SettingFlag::Stored, "A single click on a word searches for it from the start. This excludes editing by a single click."},
    {230, 4, "highresultline", SettingType::Check, 100, "highlight the whole result line", nullptr, 0, "0", 0, SettingFlag::Stored, "Highlights the whole line of a search result, not only the words found."},
    {231, 4, "markexcluded", SettingType::Check, 100, "gray out files excluded by the path mask", nullptr, 0, "0", 0, SettingFlag::Stored, "Files outside the path mask are shown grayed out."},
    {232, 4, "", SettingType::Label, 0, "text editor settings", nullptr, 0, "", 0, 0, "How text is edited in a view."},
    {233, 4, "oneclickedit", SettingType::Check, 100, "edit text by a single left click", nullptr, 0, "0", 0, SettingFlag::Stored, "A single left click starts editing the text. This excludes the one click search."},
    {234, 4, "doubleclicksave", SettingType::Check, 100, "save and stop editing by double click", nullptr, 0, "0", 0, SettingFlag::Stored, "A double click saves the text and stops editing."},
    {235, 4, "hieditres", SettingType::Check, 100, "highlight global search hits", nullptr, 0, "1", 1, SettingFlag::Stored, "Highlights the hits of the global search while editing."},
    {236, 4, "autoinsert", SettingType::Check, 100, "insert quick-copied text", nullptr, 0, "0", 0, SettingFlag::Stored, "Text copied quickly with the mouse is inserted at the cursor."},
    {237, 4, "blanktabs", SettingType::Check, 100, "TAB key inserts blanks", nullptr, 0, "0", 0, SettingFlag::Stored, "The TAB key inserts blanks instead of a TAB character."},
    {238, 4, "autoindent", SettingType::Check, 100, "indent the cursor on ENTER", nullptr, 0, "0", 0, SettingFlag::Stored, "ENTER indents the new line like the line before."},
    {239, 4, "freecursor", SettingType::Check, 100, "cursor may pass the line end", nullptr, 0, "0", 0, SettingFlag::Stored, "The cursor may be placed beyond the end of a line."},
    {240, 4, "", SettingType::Label, 0, "external text editor command", nullptr, 0, "", 0, 0, "The program that CTRL+E starts on the current file."},
    {241, 4, "runeditor", SettingType::Text, 512, "notepad \"$absfile\"", nullptr, 0, "", 0, SettingFlag::Stored, "The editor command. $absfile stands for the full path of the current file, $curfile for its name and $linenum for the current line."},
    {242, 4, "", SettingType::Button, 0, "select", nullptr, 0, "", 0, 0, "Chooses the editor program from a file dialog."},
    {243, 4, "popupexteditor", SettingType::Check, 100, "the popup's edit action uses the external editor", nullptr, 0, "0", 0, SettingFlag::Stored, "The edit action of the assistance popup uses the external editor."},
    {244, 4, "", SettingType::Check, 0, "", nullptr, 0, "0", 0, 0, ""},
    {245, 4, "", SettingType::Label, 0, "additional infos", nullptr, 0, "", 0, 0, "Help texts and status messages."},
    {246, 4, "", SettingType::Text, 2048, "", nullptr, 0, "", 0, SettingFlag::InfoArea, ""},
    {247, 5, "", SettingType::Label, 0, "general settings", nullptr, 0, "", 0, 0, "Settings for the whole program."},
    {248, 5, "saveConfigOnExit", SettingType::Check, 0, "save the configuration file on exit", nullptr, 0, "1", 1, SettingFlag::Stored, ""},
    {249, 5, "saveConfigOnCtrlS", SettingType::Check, 0, "save the configuration on CTRL+S", nullptr, 0, "1", 1, SettingFlag::Stored, ""},
    {250, 5, "assist", SettingType::Check, 100, "assistance mode", nullptr, 0, "1", 1, SettingFlag::Stored, "Assistance mode shows hints and the assistance popup for new users."},
    {251, 5, "scrollall", SettingType::Check, 100, "scroll bars in all views", nullptr, 0, "1", 1, SettingFlag::Stored, "Shows a scroll bar in every view, not only in the active one."},
    {252, 5, "esccloseapp", SettingType::Check, 100, "Escape closes the program when one view is left", nullptr, 0, "1", 1, SettingFlag::Stored, "Escape closes the program when only one view is left."},
    {253, 5, "appexitask", SettingType::Check, 100, "ask before exit", nullptr, 0, "0", 0, SettingFlag::Stored, "Asks before the program exits."},
    {254, 5, "textoverbook", SettingType::Check, 100, "text may overlap bookmarks", nullptr, 0, "0", 0, SettingFlag::Stored, "The text may run under the bookmark list."},
    {255, 5, "bookmarktabsize", SettingType::Check, 100, "bookmarks restore the tab size", nullptr, 0, "1", 1, SettingFlag::Stored, "Going to a bookmark restores the TAB size that the view had."},
    {256, 5, "autosuggest", SettingType::Check, 100, "word completion on from start", nullptr, 0, "1", 1, SettingFlag::Stored, "Completes the word you type from the dictionary of loaded words from the start."},
    {257, 5, "savesuggest", SettingType::Check, 100, "save favourite search terms", nullptr, 0, "1", 1, SettingFlag::Stored, "Saves your favourite search terms for the next run."},
    {258, 5, "globaldict", SettingType::Check, 100, "build the global word dictionary", nullptr, 0, "0", 0, SettingFlag::Stored, "Builds the dictionary of all loaded words after loading."},
    {259, 5, "snapautoreload", SettingType::Check, 100, "scan a snapshot file loaded on start for changes", nullptr, 0, "0", 0, SettingFlag::Stored, "Checks a snapshot file loaded on start for changes and reloads it."},
    {260, 5, "oneclickresize", SettingType::Check, 100, "border clicks resize views", nullptr, 0, "1", 1, SettingFlag::Stored, "Clicks near the border between views resize them."},
    {261, 5, "loadrelnames", SettingType::Check, 100, "relative file names where possible", nullptr, 0, "1", 1, SettingFlag::Stored, "Shows file names relative to the loaded folder where possible."},
    {262, 5, "displaycache", SettingType::Check, 100, "display cache for fast scrolling", nullptr, 0, "1", 1, SettingFlag::Stored, "Keeps a cache of drawn lines so that scrolling is fast."},
    {263, 5, "invertsurf", SettingType::Check, 100, "invert the drag scrolling direction", nullptr, 0, "0", 0, SettingFlag::Stored, "Drag scrolling moves the text the other way."},
    {264, 5, "localhighlight", SettingType::Check, 100, "word highlights local to a view", nullptr, 0, "0", 0, SettingFlag::Stored, "Word highlights apply only to the view in which they were made."},
    {265, 5, "showspeed", SettingType::Check, 100, "show text length and speed figures", nullptr, 0, "1", 1, SettingFlag::Stored, "Shows the length of the text and search speed figures in the status line."},
    {266, 5, "showmiles", SettingType::Check, 100, "figures in miles", nullptr, 0, "0", 0, SettingFlag::Stored, "Shows the figures in miles instead of kilometres. F9 switches."},
    {267, 5, "clipLoadTop", SettingType::Check, 100, "on clipboard load jump to the top", nullptr, 0, "1", 1, SettingFlag::Stored, "After loading the clipboard the view jumps to the top."},
    {268, 5, "clipLoadBottom", SettingType::Check, 100, "on clipboard load jump to the bottom", nullptr, 0, "0", 0, SettingFlag::Stored, "After loading the clipboard the view jumps to the bottom."},
    {269, 5, "clipAppendUseSeparator", SettingType::Check, 100, "separator line on clipboard append", nullptr, 0, "0", 0, SettingFlag::Stored, "Puts a separator line between texts appended from the clipboard."},
    {270, 5, "enableMouseBookDelay", SettingType::Check, 100, "delay the search while the mouse is over bookmarks", nullptr, 0, "0", 0, SettingFlag::Stored, "The search waits while the mouse is over the bookmark list."},
    {271, 5, "enableHorizontalSurf", SettingType::Check, 100, "horizontal drag scrolling", nullptr, 0, "0", 0, SettingFlag::Stored, "Drag scrolling also moves the text sideways."},
    {272, 5, "enableClipAutomation", SettingType::Check, 100, "clipboard automation", nullptr, 0, "0", 0, SettingFlag::Stored, "Switches the clipboard automation on; its settings are in the clipboard dialog."},
    {273, 5, "", SettingType::Text, 100, "", nullptr, 0, "", 0, 0, ""},
    {274, 5, "", SettingType::Text, 100, "back/forward history stores up to", nullptr, 0, "", 0, 0, "How many positions back and forward each view remembers."},
    {275, 5, "historymaxsteps", SettingType::Text, 512, "15", nullptr, 0, "", 0, SettingFlag::Stored, "The number of back/forward history steps, up to 15. 0 keeps no history."},
    {276, 5, "", SettingType::Text, 100, "steps", nullptr, 0, "", 0, 0, "Steps of the back/forward history."},
    {277, 5, "trimoncopy", SettingType::Check, 100, "trim trailing blanks on copy", nullptr, 0, "1", 1, SettingFlag::Stored, "Copying to the clipboard removes blanks at the ends of lines."},
    {278, 5, "trimkeepfirst", SettingType::Check, 100, "keep the first blank of blank lines", nullptr, 0, "1", 1, SettingFlag::Stored, "Lines of blanks keep their first blank when copied."},
    {279, 5, "loadshow", SettingType::Check, 100, "show text excerpts while loading", nullptr, 0, "0", 0, SettingFlag::Stored, "Shows excerpts of the text while it loads."},
    {280, 5, "loadshowfull", SettingType::Check, 100, "over the whole window", nullptr, 0, "0", 0, SettingFlag::Stored, "The excerpts during loading use the whole window."},
    {281, 5, "", SettingType::Button, 0, "Check for updates (Website)", nullptr, 0, "", 0, 0, "Opens the product's web page in your browser to look for a newer version."},
    {282, 5, "", SettingType::Label, 0, "additional infos", nullptr, 0, "", 0, 0, "Help texts and status messages."},
    {283, 5, "", SettingType::Text, 2048, "", nullptr, 0, "", 0, SettingFlag::InfoArea, ""},
};

namespace {

// The table items that together describe one font slot. The spacing in the list and the one in the
// spacing item are two copies of the same number and have to be written together.
struct SlotItems {
  int32_t name, list, spacing;  // spacing 0: the slot has no spacing item
};
// Indexed by font slot, in the same order as kDefaults in setDefaultFonts; a new slot needs a row
// in both. The 0 of the menu font can serve as "none" because the table's ids begin at 101.
constexpr SlotItems kSlotItems[kFontSlots] = {
    {SET_MAINFONT, SET_MAINFONT_LIST, SET_MAINFONT_SPACING},
    {SET_MAINFONT2, SET_MAINFONT2_LIST, SET_MAINFONT2_SPACING},
    {SET_BOOKFONT, SET_BOOKFONT_LIST, SET_BOOKFONT_SPACING},
    {SET_BOOKFONT2, SET_BOOKFONT2_LIST, SET_BOOKFONT2_SPACING},
    {SET_MENUFONT, SET_MENUFONT_LIST, 0},
};

// A NumberList item keeps its int32_t numbers in the buffer that text items use for characters.
// Check the type and that the buffer exists before calling this; for such an item capacity counts
// numbers, not bytes.
int32_t *listOf(SettingItem *item) { return reinterpret_cast<int32_t *>(item->valueText); }

// The slot whose face name item this is, or -1.
int fontSlotOfName(int32_t id) {
  // Also tells applyKeyword whether a key word takes the font syntax: any result of 0 or more
  // means "name,numbers" instead of a plain text.
  for (int slot = 0; slot < kFontSlots; slot++)
    if (kSlotItems[slot].name == id) return slot;
  return -1;
}

// True means bad and already logged, so the callers just return their error value without a
// message of their own.
bool badSlot(int32_t slot) {
  if (slot >= 0 && slot < kFontSlots) return false;
  logError(0, "wrong fnum %d", slot);
  return true;
}

// False for an empty text as well as for one of blanks, tabs and line ends, so a mask that was
// blanked out in the dialog counts as no mask.
bool holdsMoreThanWhite(const char *text) {
  for (; *text; text++)
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return true;
  return false;
}

// Writes that restore defaults: they must not mark anything for write-back.
void storeTextQuietly(SettingItem *item, const char *text) {
  // An item without a buffer is left alone, so that calling this before allocate does no harm.
  if (!item || !item->valueText || item->type != SettingType::Text) return;
  // The size includes the terminator, so up to capacity characters are kept and a longer text is
  // cut, unlike in setString, which refuses it.
  snprintf(item->valueText, static_cast<size_t>(item->capacity) + 1, "%s", text);
}

}  // namespace

// Reduces any nonzero value to 1 before passing it on.
void setLoadZips(uint8_t on) { setArchiveContents(on ? 1 : 0, 0); }

// Turns an id into a row by subtraction, without a search. The rows must therefore stay in id
// order without gaps: with 101 in row 0, id 122 has to be row 21. A row put in the middle shifts
// the ids of all rows behind it.
int BVConfig::indexOf(int32_t id, bool quiet) const {
  if (id >= kFirstSettingId && id <= kLastSettingId) return id - kFirstSettingId;
  if (!quiet) logError(0, "conf.wrong.id %d", id);
  return -1;
}

// Hands out a changeable item even from a const object, because the table is no member. Null for
// an id out of range, logged unless quiet is set.
SettingItem *BVConfig::item(int32_t id, bool quiet) const {
  int index = indexOf(id, quiet);
  return index < 0 ? nullptr : &SettingsTable[index];
}

// Check and Number items share the value field, so this also reads line spacings such as -1. The 0
// returned for a wrong id or type looks the same as a box that is off; only the log tells them
// apart.
int32_t BVConfig::getFlag(int32_t id) const {
  SettingItem *it = item(id);
  if (!it) return 0;
  if (it->type != SettingType::Check && it->type != SettingType::Number) {
    logError(2, "int. #21120902 %d %d", id, static_cast<int>(it->type));
    return 0;
  }
  return it->value;
}

// Stores the number as given, without reducing it to 0 or 1, since Number items need the full
// range. The result of touch is dropped: an item that is not stored in the configuration is still
// set successfully.
int BVConfig::setFlag(int32_t id, int32_t value) {
  SettingItem *it = item(id);
  if (!it) return 9;
  if (it->type != SettingType::Check && it->type != SettingType::Number) {
    logError(2, "int. #21120901 %d %d", id, value);
    return 9;
  }
  it->value = value;
  touch(id);
  return 0;
}

// Any nonzero value becomes 0 and 0 becomes 1. The change goes through setFlag, so a stored item
// is passed on to configFile.
int32_t BVConfig::toggleFlag(int32_t id) {
  int32_t value = getFlag(id) ? 0 : 1;
  setFlag(id, value);
  return value;
}

// The Text item of the id, or null after its message; the buffer getter reports a missing
// buffer as an internal fault.
SettingItem *BVConfig::textItem(int32_t id, bool bufferFault) const {
  SettingItem *it = item(id);
  if (!it) return nullptr;
  if (it->type != SettingType::Text) {
    logError(0, "conf.no.string %d", id);
    return nullptr;
  }
  // Buffers exist only after allocate, and only for items with a capacity above 0.
  if (!it->valueText) {
    if (bufferFault)
      logError(2, "int. #21121203");
    else
      logError(0, "conf.no.strptr %d", id);
    return nullptr;
  }
  return it;
}

// Does not return null: a wrong id, a wrong type or a missing buffer gives "". The pointer leads
// into the item's own buffer, so a later setString on the same id changes the text behind it.
const char *BVConfig::getString(int32_t id) const {
  SettingItem *it = textItem(id);
  return it ? it->valueText : "";
}

// For callers that edit the text in place. The capacity does not count the terminator, which has
// its own room behind it. Writing through the pointer bypasses touch, so configFile hears nothing
// of the change. On failure the result is null and the capacity 0.
char *BVConfig::getTextBuffer(int32_t id, int32_t *capacity) const {
  SettingItem *it = textItem(id, true);
  if (capacity) *capacity = it ? it->capacity : 0;
  return it ? it->valueText : nullptr;
}

// Follows atoi: "12mb" gives 12, while an empty text or one without a leading number gives 0. The
// id must be that of a Text item, not of a Number item, which getFlag reads.
int32_t BVConfig::getInt(int32_t id) const { return atoi(getString(id)); }

// Refuses a text that is too long instead of cutting it; the old value then stays and 9 is
// returned. With a capacity of 512, 512 characters are accepted and 513 are not.
int BVConfig::setString(int32_t id, const char *text) {
  SettingItem *it = textItem(id);
  if (!it) return 9;
  size_t length = strlen(text);
  if (length > static_cast<size_t>(it->capacity)) {
    logError(0, "string too long for id=%d", id);
    return 9;
  }
  // memmove, because text may point into this same buffer, for instance when it came from
  // getString. The length was taken before, so an overlap cannot change it.
  memmove(it->valueText, text, length);
  it->valueText[length] = '\0';
  touch(id);
  return 0;
}

int BVConfig::setNumberText(int32_t id, int64_t number) {
  // The longest 64-bit number has 19 digits and a sign, which with the terminator makes 21 bytes.
  char text[32];
  snprintf(text, sizeof text, "%lld", static_cast<long long>(number));
  return setString(id, text);
}

// A wrong item is logged, but an index outside the list just gives 0, the same as an entry that
// was not set.
int32_t BVConfig::getListItem(int32_t id, int32_t index) const {
  SettingItem *it = item(id);
  if (!it) return 0;
  if (it->type != SettingType::NumberList || !it->valueText) {
    logError(2, "int. #2112703 %d %d", id, index);
    return 0;
  }
  if (index < 0 || index >= it->capacity) return 0;
  return listOf(it)[index];
}

// Changes a single number and leaves the others. An index outside the list gives 9 without a
// message, while a wrong item is logged.
int BVConfig::setListItem(int32_t id, int32_t index, int32_t value) {
  SettingItem *it = item(id);
  if (!it) return 9;
  if (it->type != SettingType::NumberList || !it->valueText) {
    logError(2, "int. #2112702");
    return 9;
  }
  if (index < 0 || index >= it->capacity) return 9;
  listOf(it)[index] = value;
  touch(id);
  return 0;
}

// Reads decimal numbers separated by commas, with blanks and tabs allowed around them.
// "7,10,500,-1" fills entries 0 to 3 of an 8-number list and leaves 4 to 7 at 0. Text that does
// not parse ends the reading without an error, and the numbers before it are kept.
int BVConfig::setListFromText(int32_t id, const char *text) {
  SettingItem *it = item(id);
  if (!it) return 9;
  if (it->type != SettingType::NumberList || !it->valueText) {
    logError(2, "int. #2112701");
    return 9;
  }
  int32_t *list = listOf(it);
  // Cleared first, so that a list shorter than the one before does not leave old numbers behind
  // its end.
  for (int32_t i = 0; i < it->capacity; i++) list[i] = 0;
  const char *cursor = text;
  int32_t count = 0;
  while (*cursor) {
    while (*cursor == ' ' || *cursor == '\t') cursor++;
    if (!*cursor) break;
    // Tested before a number is read, so a full list followed by a comma at the very end is no
    // overflow. The first capacity numbers stay in place; for a list of 8 the ninth is reported
    // and dropped.
    if (count >= it->capacity) {
      logError(0, "config overflow %d %d", id, it->capacity);
      break;
    }
    char *end = nullptr;
    long number = strtol(cursor, &end, 10);
    // strtol did not move, so there is no number here: "8,x,400" keeps just the 8.
    if (end == cursor) break;
    list[count++] = static_cast<int32_t>(number);
    cursor = end;
    while (*cursor == ' ' || *cursor == '\t') cursor++;
    // A number must be followed by a comma to go on; "8 12" therefore ends after 8.
    if (*cursor != ',') break;
    cursor++;
  }
  touch(id);
  return 0;
}

// 0 when the item was passed on to configFile, 1 when it is not stored in the configuration, 9 for
// an unknown id. The table's Number and NumberList rows do not carry the Stored flag, so changing
// a font's numbers alone ends with 1 here.
int BVConfig::touch(int32_t id) {
  SettingItem *it = item(id);
  if (!it) return 9;
  if (!(it->flags & SettingFlag::Stored)) return 1;
  configFile.touch(id);
  return 0;
}

// Changes only the Disabled bit, so Stored and the other flags of the item survive. The value is
// left as it is.
void BVConfig::setEnabled(int32_t id, bool on) {
  SettingItem *it = item(id);
  if (!it) return;
  if (on)
    it->flags &= ~static_cast<uint32_t>(SettingFlag::Disabled);
  else
    it->flags |= SettingFlag::Disabled;
}

// Keeps the pointer, not a copy, so the text has to outlive its use as caption. After allocate
// this no longer affects the item's text buffer, which took its first content from the caption.
void BVConfig::setCaption(int32_t id, const char *text) {
  if (SettingItem *it = item(id)) it->caption = text;
}

void BVConfig::setHelpText(int32_t id, const char *text) {
  if (SettingItem *it = item(id)) it->helpText = text;
}

// Condenses the items of an inclusive id range into one number, so that a caller can compare two
// moments and see whether something changed. Texts, numbers and number lists count. Check items
// fall into the default case, so ticking a box leaves the result the same.
uint64_t BVConfig::fingerprint(int32_t firstId, int32_t lastId) const {
  ZMTMD5 md5;
  for (int32_t id = firstId; id <= lastId; id++) {
    // Quiet, because a bad range is reported by the message below instead of by indexOf.
    SettingItem *it = item(id, true);
    if (!it) {
      logError(2, "int. #21121101");
      return 0;
    }
    switch (it->type) {
      case SettingType::Text:
        if (it->valueText) md5.update(it->valueText, strlen(it->valueText));
        break;
      case SettingType::Number:
        md5.update(&it->value, 4);
        break;
      case SettingType::NumberList:
        // The capacity counts numbers of 4 bytes each, so the whole list is hashed, including
        // entries still at 0.
        if (it->valueText) md5.update(it->valueText, static_cast<size_t>(it->capacity) * 4);
        break;
      default:
        break;
    }
  }
  const uint8_t *digest = md5.digest();
  uint64_t result = 0;
  // Takes the first 8 of the digest's 16 bytes in memory order, so the number depends on the
  // machine's byte order.
  memcpy(&result, digest, 8);
  return result;
}

int BVConfig::setFontName(int32_t slot, const char *name) {
  if (badSlot(slot)) return 9;
  // The name items carry the Stored flag, so this is the step of a font change that reaches
  // configFile.
  return setString(kSlotItems[slot].name, name);
}

const char *BVConfig::fontName(int32_t slot) const {
  if (badSlot(slot)) return "";
  return getString(kSlotItems[slot].name);
}

// Writes the numbers of a slot in the order that fontSpec reads back: width, negated height,
// weight, spacing, pitch and family, quality, output precision, character set. The face name is
// not part of it and is set by setFontName.
int BVConfig::setFontSpec(int32_t slot, const FontSpec &spec, int32_t spacing) {
  if (badSlot(slot)) return 9;
  // The height changes its sign on the way in: a height of -19 is kept as 19, the form that the
  // default fonts use as well.
  const int32_t values[8] = {spec.width, -spec.height, spec.weight, spacing,
                             spec.pitchAndFamily, spec.quality, spec.outPrecision, spec.charSet};
  int32_t list = kSlotItems[slot].list;
  for (int32_t i = 0; i < 8; i++) setListItem(list, i, values[i]);
  // The second copy of the spacing, for the item of its own; the menu font has no such item and
  // keeps the number only in its list.
  if (kSlotItems[slot].spacing) setFlag(kSlotItems[slot].spacing, spacing);
  return 0;
}

// The reverse of setFontSpec. Either result pointer may be null. With a bad slot both targets stay
// untouched and 9 is returned.
int BVConfig::fontSpec(int32_t slot, FontSpec *spec, int32_t *spacing) const {
  if (badSlot(slot)) return 9;
  int32_t list = kSlotItems[slot].list;
  FontSpec out;
  out.width = getListItem(list, 0);
  // Turns the stored 19 back into -19.
  out.height = -getListItem(list, 1);
  out.weight = getListItem(list, 2);
  out.pitchAndFamily = static_cast<uint8_t>(getListItem(list, 4));
  out.quality = static_cast<uint8_t>(getListItem(list, 5));
  out.outPrecision = static_cast<uint8_t>(getListItem(list, 6));
  out.charSet = static_cast<uint8_t>(getListItem(list, 7));
  if (spec) *spec = out;
  // Taken from the list, not from the spacing item, so a change of that item alone does not show
  // up here.
  if (spacing) *spacing = getListItem(list, 3);
  return 0;
}

// Applies one configuration line to the item with that key word, compared without regard to case.
// text is used by Text, NumberList and font items, number by Check and Number items. 1 means that
// the key word was recognised, even when its value was refused with a message; 0 means that no
// item took it.
int BVConfig::applyKeyword(const char *key, const char *text, int32_t number) {
  int result = 0;
  for (SettingItem &it : SettingsTable) {
    // Most rows of labels and buttons have an empty key; they must not be compared, or an empty
    // key word would match them.
    if (!it.key[0] || !equalsNoCase(it.key, key)) continue;
    // One click search and one click edit fight over the same click.
    if (it.id == SET_ONECLICKSEARCH && number != 0 && getFlag(SET_ONECLICKEDIT)) {
      // Whichever of the two comes first in the configuration wins; the second is refused here and
      // stays off. A value of 0 passes, as switching one off cannot conflict.
      logError(0, "config: oneclickedit excludes oneclicksearch");
      return 1;
    }
    if (it.id == SET_ONECLICKEDIT && number != 0 && getFlag(SET_ONECLICKSEARCH)) {
      logError(0, "config: oneclicksearch excludes oneclickedit");
      return 1;
    }
    int slot = fontSlotOfName(it.id);
    if (slot >= 0) {
      // The word "default" leaves the name and numbers that are already in the table, but the line
      // is still mapped below.
      if (strcmp(text, "default") != 0) {
        // The face name ends at the first comma and the rest is the number list:
        // "Arial,7,10,500,-1" gives "Arial" and the numbers 7, 10, 500 and -1.
        const char *comma = strchr(text, ',');
        if (!comma) {
          logError(0, "wrong font syntax: %s %s", key, text);
          return 1;
        }
        size_t nameLength = static_cast<size_t>(comma - text);
        // The limit keeps the copy within name: 190 characters and the terminator need 191 of its
        // 200 bytes.
        if (nameLength > 190) {
          logError(0, "font name too long: %s %s", key, text);
          return 1;
        }
        char name[200];
        memcpy(name, text, nameLength);
        name[nameLength] = '\0';
        setString(it.id, name);
        setListFromText(kSlotItems[slot].list, comma + 1);
        // Entry 3 of the list is the spacing. It is copied to the slot's own item so that both
        // agree; in the example above that item becomes -1.
        if (kSlotItems[slot].spacing)
          setFlag(kSlotItems[slot].spacing, getListItem(kSlotItems[slot].list, 3));
      }
      configFile.mapKeywordLine(it.id, key);
      return 1;
    }
    switch (it.type) {
      case SettingType::Text:
        setString(it.id, text);
        break;
      case SettingType::Check:
      case SettingType::Number:
        setFlag(it.id, number);
        break;
      case SettingType::NumberList:
        setListFromText(it.id, text);
        break;
      default:
        // Labels and buttons hold no value, so a match with one of them does not count and the
        // search goes on.
        continue;
    }
    configFile.mapKeywordLine(it.id, key);
    result = 1;
    uint8_t on = number ? 1 : 0;
    // Some settings also have a switch outside the table; without this step the table would show
    // the configured value while the program kept using the old one.
    switch (it.id) {
      case SET_LOADSUB: setWithSubdirs(on); break;
      case SET_LOADHIDDEN: setWithHidden(on); break;
      case SET_LOADZIPS: setLoadZips(on); break;
      case SET_LOADBIN: setAllBinaries(on); break;
      case SET_LOADUTF: setWideText(on); break;
      case SET_USEMAINFONT2:
        // Only the value 1 switches over. A line with 0 changes the item itself but leaves the
        // font choice as it was.
        if (number == 1) {
          useMainFont2 = 1;
          // The two main font boxes act as a pair, so font 1 goes off when font 2 comes on.
          setFlag(SET_MAINFONT1_ON, 0);
        }
        break;
      case SET_USEBOOKFONT2:
        if (number == 1) {
          // ORed in to keep the other bits of the index.
          bookmarkFontIndex |= 2;
          setFlag(SET_BOOKFONT1_ON, 0);
        }
        break;
      default:
        break;
    }
  }
  return result;
}

// Gives each item with a capacity its buffer. Items that have one are passed over, so a second
// call keeps their contents, and after a failure with 9 it goes on where the first one stopped.
int BVConfig::allocate() {
  for (SettingItem &it : SettingsTable) {
    if (it.capacity <= 0 || it.valueText) continue;
    // In bytes, with some to spare: a list of 8 numbers gets 8 * 4 + 40 = 72, a text of 512
    // characters gets 522.
    size_t size = it.type == SettingType::NumberList ? static_cast<size_t>(it.capacity) * 4 + 40
                                                      : static_cast<size_t>(it.capacity) + 10;
    // The empty parentheses zero the buffer, so a list starts with zeros and a text is terminated
    // from the start.
    char *buffer = new (std::nothrow) char[size]();
    if (!buffer) return 9;
    // The caption is the first content of the text. This is where items with an empty default get
    // their start value, such as ".cpp .hpp .txt" for the file mask.
    if (it.type != SettingType::NumberList)
      snprintf(buffer, static_cast<size_t>(it.capacity) + 1, "%s", it.caption);
    it.valueText = buffer;
  }
  return 0;
}

// Puts the table into its start state. It needs the buffers of allocate, and it has to run before
// the configuration lines are applied, because it overwrites boxes and fonts with their defaults.
int BVConfig::init() {
  for (SettingItem &it : SettingsTable) {
    // With an empty default the text stays as it is, which after allocate is the caption.
    if (it.type == SettingType::Text && it.valueText && it.defaultText[0]) {
      size_t n = strlen(it.defaultText);
      if (n > static_cast<size_t>(it.capacity)) n = static_cast<size_t>(it.capacity);
      memcpy(it.valueText, it.defaultText, n);
    }
    // The boxes that depend on the registry or on a chosen font are set to their defaults here too
    // and corrected further down, so this loop must come first.
    if (it.type == SettingType::Check || it.type == SettingType::Number) it.value = it.defaultValue;
  }
  // The registry decides the explorer boxes; writes here restore state and mark nothing changed.
  static const int32_t kArchiveBoxes[4] = {SET_REGISTER_ZIP, SET_REGISTER_JAR, SET_REGISTER_TAR,
                                           SET_REGISTER_XPI};
  // Goes with kArchiveBoxes index by index. One extension answers for its whole group: ".jar"
  // decides the box that also covers .ear, .war and .aar.
  static const char *const kArchiveExtensions[4] = {".zip", ".jar", ".tar", ".xpi"};
  if (shellInstaller.isArchiveVerbRegistered()) {
    // Counts through the ids from the "all" box to the .xpi box, so these items have to stay next
    // to each other in the table.
    for (int32_t id = SET_REGISTER_ALL; id <= SET_REGISTER_XPI; id++) enableItem(id);
    // Written directly instead of through setFlag, which would call touch.
    item(SET_REGISTER_EXPLORER)->value = 1;
    for (int i = 0; i < 4; i++)
      item(kArchiveBoxes[i])->value = shellInstaller.isExtensionAssociated(kArchiveExtensions[i]) ? 1 : 0;
  } else {
    // Without the registration the boxes of the single archive types cannot be used; their values
    // stay at the default 0 from the loop above.
    for (int32_t id = SET_REGISTER_ALL; id <= SET_REGISTER_XPI; id++) disableItem(id);
  }
  setDefaultFonts();
  // Exactly one box of each pair is on. With useMainFont2 at 1, font 1 gets 0 and font 2 gets 1,
  // whatever the table's defaults say.
  item(SET_MAINFONT1_ON)->value = useMainFont2 ? 0 : 1;
  item(SET_USEMAINFONT2)->value = useMainFont2 ? 1 : 0;
  item(SET_BOOKFONT1_ON)->value = (bookmarkFontIndex & 2) ? 0 : 1;
  item(SET_USEBOOKFONT2)->value = (bookmarkFontIndex & 2) ? 1 : 0;
  return 0;
}

// Restores names, numbers and spacings of the five slots without calling touch. Which of the two
// main or book fonts is in use stays unchanged, as that is not kept in these items.
void BVConfig::setDefaultFonts() {
  struct Default {
    const char *name;
    int32_t width, height, weight, spacing;
  };
  // One row per slot in the order of kSlotItems. The heights are in the stored, positive form, so
  // fontSpec returns 19 as -19.
  static const Default kDefaults[kFontSlots] = {
      {"Fixedsys", 8, 12, 400, 0},     {"Courier New", 0, 19, 700, 0}, {"Arial", 7, 10, 500, -1},
      {"Courier New", 0, 13, 500, 0}, {"Arial", 8, 18, 800, 0},
  };
  static const Default kLinuxMain = {"Courier New", 8, 18, 600, -2};
  for (int slot = 0; slot < kFontSlots; slot++) {
    // Linux mode replaces only the first main font; the other four slots keep the common defaults.
    const Default &d = (slot == FONT_MAIN1 && configFile.linuxMode) ? kLinuxMain : kDefaults[slot];
    storeTextQuietly(item(kSlotItems[slot].name), d.name);
    SettingItem *list = item(kSlotItems[slot].list);
    // Before allocate the list has no buffer yet; then only the spacing item below gets its
    // default.
    if (list->valueText) {
      int32_t *numbers = listOf(list);
      // Entries 4 to 7, from pitch and family to the character set, have no default of their own
      // and end as 0.
      for (int32_t i = 0; i < list->capacity; i++) numbers[i] = 0;
      numbers[0] = d.width;
      numbers[1] = d.height;
      numbers[2] = d.weight;
      numbers[3] = d.spacing;
    }
    if (kSlotItems[slot].spacing) item(kSlotItems[slot].spacing)->value = d.spacing;
  }
}

// The configured number of steps plus one, held between 3 and 16: 2 gives 3, 14 gives 15, and 15
// or more gives 16. A single step is raised to 3 as well. Zero, a negative number or a text that
// is no number gives 0.
int32_t BVConfig::historySteps() const {
  int32_t steps = getInt(SET_HISTORYMAXSTEPS);
  if (steps <= 0) return 0;
  if (steps == 1) return 3;
  if (steps >= 16) return 16;
  return steps + 1;
}

// 0 when the box is off, whatever size is entered, so a caller needs only this one number. A size
// of 0 with the box on looks the same.
int32_t BVConfig::reloadDelaySizeMb() const {
  return getFlag(SET_RELOADDELAYONSIZE) ? getInt(SET_RELOADDELAYSIZEMB) : 0;
}

// The ticked box alone is not enough: with an empty or blank mask the filter counts as off. The
// folder mask and the reload mask below follow the same rule.
bool BVConfig::useFileMask() const {
  return getFlag(SET_USEFILEMASK) && holdsMoreThanWhite(fileMask());
}

bool BVConfig::useDirMask() const {
  return getFlag(SET_USEDIRMASK) && holdsMoreThanWhite(dirMask());
}

// A blank mask lifts the limit even with the box ticked.
bool BVConfig::useAutoReloadMask() const {
  return getFlag(SET_LIMITAUTORELOAD) && holdsMoreThanWhite(autoReloadMask());
}

// When the path is refused, for instance because it is too long, a short fixed name takes its
// place, so the item does not keep the path of an earlier workspace. The 9 tells the caller that
// the fallback is in use.
int BVConfig::setBookmarksPath(const char *path) {
  if (setString(SET_BOOKMARKS_PATH, path) == 0) return 0;
  setString(SET_BOOKMARKS_PATH, "zz-bookmarks");
  return 9;
}

// A refused path leaves the workspace empty rather than at the old folder, and the bookmark path
// is then not touched.
int BVConfig::setWorkspacePath(const char *path, bool alsoBookmarks) {
  if (setString(SET_WORKSPACE_PATH, path) != 0) {
    setString(SET_WORKSPACE_PATH, "");
    return 9;
  }
  // A 9 from here concerns the bookmark path only; the workspace path has been stored by then.
  if (alsoBookmarks) return setBookmarksPath(path);
  return 0;
}

// Turns the path into a single name by replacing the slashes in place: "a/b/c" becomes "a-b-c".
// Backslashes stay. 9 when there is no path to change.
int BVConfig::dashBookmarksPath() {
  int32_t capacity = 0;
  char *path = getTextBuffer(SET_BOOKMARKS_PATH, &capacity);
  if (!path || !path[0]) return 9;
  // One character is exchanged for another, so the length stays the same and the buffer cannot
  // overflow. The write does not go through touch.
  for (char *p = path; *p; p++)
    if (*p == '/') *p = '-';
  return 0;
}
