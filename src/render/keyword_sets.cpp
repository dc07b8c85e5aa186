// The built-in keyword sets of the syntax colouring and the word tests over them.
#include <cstring>
#include <new>

#include "base/key_map.h"
#include "render/syntax_colouring.h"
#include "base/app_log.h"

// Turns the word lists below into one lookup map per group and tests source text against them.
// buildKeywordSets fills the shared keywordSets array and freeKeywordSets empties it, so a set
// pointer taken from the array is valid until the next call of either. A lookup takes two steps:
// takeWord copies the word at the start of the text into a buffer, and wordInSet looks that copy
// up in a map. matchWordList does the same job in one step on a plain word list, without a map or
// a copy. The tests return the length of the matched word, or 0 for no match.
KeyMap *keywordSets[kKeywordSets + 1] = {};

namespace {

// C/C++ first group, case-sensitive.
const char *const keywordList1[] = {
    "class", "delete", "friend", "inline", "new", "operator", "private", "protected", "public",
    "this", "try", "virtual", nullptr,
};

// C/C++ second group, case-sensitive.
const char *const keywordList2[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else",
    "enum", "extern", "float", "for", "goto", "if", "int", "long", "register", "return", "short",
    "signed", "sizeof", "static", "struct", "switch", "typedef", "union", "unsigned", "void",
    "volatile", "while", "#define", "#error", "#include", "#elif", "#if", "#line", "#else",
    "#ifdef", "#pragma", "#endif", "#ifndef", "#undef", nullptr,
};

// Java first group, case-sensitive.
const char *const keywordList3[] = {
    "abstract", "break", "byte", "boolean", "catch", "case", "class", "char", "continue",
    "default", "double", "do", "else", "extends", "false", "final", "float", "for", "finally",
    "if", "import", "implements", "int", "interface", "instanceof", "long", "length", "native",
    "new", "null", "private", "protected", "public", "final", "return", "switch", "synchronized",
    "short", "static", "super", "try", "true", "this", "throw", "throws", "threadsafe",
    "transient", "void", "while", nullptr,
};

// Java second group, case-sensitive.
const char *const keywordList4[] = {
    "Applet", "AbstractCollection", "AbstractList", "AbstractMap", "AbstractSequentialList",
    "AbstractSet", "ArrayList", "Arrays", "AssertionStatusDirectives", "Bits", "BitSet", "Boolean",
    "BufferedInputStream", "BufferedOutputStream", "BufferedReader", "BufferedWriter", "Byte",
    "ByteArrayInputStream", "ByteArrayOutputStream", "Calendar", "Character", "CharacterData",
    "CharacterDataLatin1", "CharArrayReader", "CharArrayWriter", "CharSequence", "Class",
    "ClassLoader", "Cloneable", "Collection", "Collections", "Comparable", "Comparator",
    "Compiler", "Currency", "CurrencyData", "DataInput", "DataInputStream", "DataOutput",
    "DataOutputStream", "Date", "Dictionary", "Double", "Enumeration", "EventListener",
    "EventListenerProxy", "EventObject", "ExpiringCache", "Externalizable", "FDBigInt", "File",
    "FileDescriptor", "FileFilter", "FileInputStream", "FilenameFilter", "FileOutputStream",
    "FilePermission", "FilePermissionCollection", "FileReader", "FileSystem", "FileWriter",
    "FilterInputStream", "FilterOutputStream", "FilterReader", "FilterWriter", "Float",
    "FloatingDecimal", "GregorianCalendar", "HashMap", "HashSet", "Hashtable", "IdentityHashMap",
    "InheritableThreadLocal", "InputStream", "InputStreamReader", "Integer", "Iterator",
    "LineNumberInputStream", "LineNumberReader", "LinkedHashMap", "LinkedHashSet", "LinkedList",
    "List", "ListIterator", "ListResourceBundle", "Locale", "Long", "Map", "Math", "Number",
    "Object", "ObjectInput", "ObjectInputStream", "ObjectInputValidation", "ObjectOutput",
    "ObjectOutputStream", "ObjectStreamClass", "ObjectStreamConstants", "ObjectStreamField",
    "Observable", "Observer", "OutputStream", "OutputStreamWriter", "Package", "PipedInputStream",
    "PipedOutputStream", "PipedReader", "PipedWriter", "PrintStream", "PrintWriter", "Process",
    "Properties", "PropertyPermission", "PropertyPermissionCollection", "PropertyResourceBundle",
    "PushbackInputStream", "PushbackReader", "Random", "RandomAccess", "RandomAccessFile",
    "RandomAccessSubList", "Reader", "ResourceBundle", "ResourceBundleEnumeration", "Runnable",
    "Runtime", "RuntimePermission", "SecurityManager", "SequenceInputStream", "Serializable",
    "SerializablePermission", "Set", "Short", "Shutdown", "SimpleTimeZone", "SortedMap",
    "SortedSet", "Stack", "StackTraceElement", "StreamTokenizer", "StrictMath", "String",
    "StringBuffer", "StringBufferInputStream", "StringCoding", "StringReader", "StringTokenizer",
    "StringWriter", "SubList", "System", "SystemClassLoaderAction", "TaskQueue", "Terminator",
    "Thread", "ThreadDeath", "ThreadGroup", "ThreadLocal", "Throwable", "Timer", "TimerTask",
    "TimerThread", "TimeZone", "TreeMap", "TreeSet", "Vector", "Void", "WeakHashMap",
    "Win32FileSystem", "Win32Process", "WinNTFileSystem", "Writer", "Exception", "Error", nullptr,
};

// SQL first group, ignoring case.
const char *const keywordList5[] = {
    "alter", "begin", "case", "commit", "copy", "create", "database", "declare", "delete", "drop",
    "else", "end", "exec", "execute", "exit", "exp", "fetch", "for", "from", "group", "having",
    "if", "imp", "insert", "intersect", "into", "join", "load", "minus", "of", "off", "on", "open",
    "order", "outer", "prepare", "proc", "procedure", "read", "restrict", "return", "rollback",
    "save", "select", "shutdown", "startup", "table", "then", "truncate", "union", "update",
    "view", "when", "where", "while", "elsif", "close", "and", "function", "comment", "column",
    "each", "row", "values", "force", nullptr,
};

// SQL second group, ignoring case.
const char *const keywordList6[] = {
    "abs", "acos", "add_months", "ascii", "asin", "atan", "atan2", "average", "avg", "binary",
    "binary_integer", "bit", "blob", "blob_table", "boolean", "cast", "ceil", "char", "character",
    "charrarr", "chartorowid", "chr", "clob", "clob_table", "compute", "concat", "cos", "cosh",
    "count", "covar_pop", "covar_samp", "cube", "cume_dist", "current_row", "date", "date_table",
    "datetime", "dblink_array", "dec", "decimal", "decode", "dense_rank", "deref", "desc_rec",
    "desc_tab", "empty", "empty_blob", "empty_clob", "error", "estimate", "file_type", "first",
    "first_value", "float", "floor", "following", "greatest", "grouping", "image",
    "index_table_type", "int", "integer", "lag", "last", "last_day", "last_value", "lead", "least",
    "lenght", "length", "lengthb", "ln", "log", "long", "lower", "lpad", "ltrim", "lub",
    "make_ref", "max", "maxwait", "min", "mod", "money", "months_between", "multiset",
    "name_array", "native", "nchar", "nclob", "nclob_table", "new_time", "next_day",
    "nls_charset_decl_len", "nls_charset_id", "nls_charset_name", "nls_lower", "nls_sort",
    "nls_upper", "nlssort", "ntext", "ntile", "nulls", "number", "number_array", "number_table",
    "numeric", "nvarchar", "nvarchar2", "nvl", "percent_rank", "pls_int", "pls_integer", "power",
    "preceding", "rank", "raw", "real", "record", "refcursor", "replace", "rnds", "rnps", "rollup",
    "round", "row_number", "rowidtochar", "rpad", "rtrim", "sign", "signtype", "sin", "sinh",
    "smalldatetime", "smallint", "smallmoney", "soundex", "sqrt", "string", "substr", "substrb",
    "sum", "tan", "tanh", "text", "timestamp", "tinyint", "to_char", "to_date", "to_label",
    "to_lob", "to_multi_byte", "to_number", "to_single_byte", "translate", "trim", "trunc", "uid",
    "unbounded", "uncl_array", "uniqueidentifier", "upper", "urowid", "userenv", "using",
    "var_pop", "var_samp", "varbinary", "varchar", "varchar2", "varchar2_table", "varchar2s",
    "variance", "varray", "vsize", "xor", "add", "all", "and", "any", "as", "asc", "between",
    "collect", "constraint", "contains", "continue", "convert", "cross", "current", "cursor",
    "default", "deny", "desc", "disconnect", "distinct", "double", "errlvl", "errorexit", "escape",
    "except", "exchange", "exists", "extend", "full", "global", "go", "goto", "grant", "in",
    "index", "indextype", "inner", "invalidate", "is", "isolation", "key", "level", "like",
    "limit", "logoff", "logon", "merge", "move", "not", "null", "nullif", "once", "only", "option",
    "or", "over", "percent", "perm", "permanent", "precision", "primary", "privileges", "public",
    "references", "repeatable", "restore", "returning", "revoke", "right", "rowcount", "rule",
    "schema", "scope", "set", "setuser", "some", "split", "store", "structure", "temp",
    "temporary", "textsize", "to", "top", "tran", "transaction", "trigger", "uncommitted",
    "unique", "updatetext", "updating", "use", "user", "validate", "values", "with", "foreign", nullptr,
};

// CSS first group, ignoring case.
const char *const keywordList7[] = {
    "table", "div", "ul", "li", "h1", "h2", "h3", "h4", "h5", "h6", "td", "tr", "th", "tr", "span",
    "form", "a", "p", "b", "u", "textarea", "body", "head", "img", "code", "html", "blockquote",
    "box", "button", "cell", "dl", "dt", "dd", "em", "map", nullptr,
};

// CSS second group, ignoring case.
const char *const keywordList8[] = {
    "z", "background", "border", "bottom", "caption", "clear", "counter", "cursor", "direction",
    "display", "elevation", "empty", "float", "font", "height", "letter", "line", "list", "margin",
    "marker", "max", "min", "orphans", "outline", "overflow", "padding", "page", "pause", "pitch",
    "play", "position", "quotes", "richness", "stress", "table", "text", "top", "unicode",
    "vertical", "visibility", "voice", "white", "widows", "width", "word", "color", "left",
    "right", "weight", "size", "align", "space", "decoration", "index", "filter", "content",
    "select", nullptr,
};

// JavaScript/HTML first group, case-sensitive.
const char *const keywordList9[] = {
    "var", "abstract", "boolean", "break", "byte", "case", "catch", "char", "class", "const",
    "continue", "debugger", "default", "delete", "do", "double", "else", "enum", "export",
    "extends", "final", "finally", "float", "for", "goto", "if", "implements", "import", "in",
    "instanceof", "int", "interface", "long", "native", "new", "package", "private", "protected",
    "public", "return", "short", "static", "super", "switch", "synchronized", "this", "throw",
    "throws", "transient", "try", "typeof", "void", "volatile", "while", "with", "true", "false",
    "prototype", nullptr,
};

// JavaScript/HTML second group, case-sensitive.
const char *const keywordList10[] = {
    "function", "Anchor", "Applet", "Area", "Array", "Boolean", "Button", "Checkbox", "Date",
    "FileUpload", "Form", "Frame", "Function", "Hidden", "History", "Image", "Infinity",
    "JavaArray", "JavaClass", "JavaObject", "JavaPackage", "LN10", "LN2", "LOG10E", "LOG2E",
    "Layer", "Link", "Location", "MAX_VALUE", "MIN_VALUE", "Math", "MimeType", "NEGATIVE_INFINITY",
    "NaN", "Number", "Object", "Option", "PI", "POSITIVE_INFINITY", "Packages", "Password",
    "Plugin", "Radio", "RegExp", "Reset", "SQRT1_2", "SQRT2", "Select", "String", "Style",
    "Submit", "Text", "Textarea", "URL", "URLUnencoded", "UTC", "XMLDocument", "XSLDocument",
    "onAbort", "onActivate", "onAfterprint", "onAfterupdate", "onBeforeactivate", "onBeforecut",
    "onBeforedeactivate", "onBeforeeditfocus", "onBeforepaste", "onBeforeprint", "onBeforeunload",
    "onBeforeupdate", "onBlur", "onCellchange", "onChange", "onClick", "onClose", "onContextmenu",
    "onControlselect", "onCut", "onDataavailable", "onDatasetchanged", "onDatasetcomplete",
    "onDblclick", "onDeactivate", "onDrag", "onDragdrop", "onDragend", "onDragenter",
    "onDragleave", "onDragover", "onDragstart", "onDrop", "onError", "onErrorupdate", "onFocus",
    "onHelp", "onKeydown", "onKeypress", "onKeyu", "onLine", "onLoad", "onMousedown",
    "onMousemove", "onMouseout", "onMouseover", "onMouseup", "onPaste", "onPropertychange",
    "onReadystatechange", "onReset", "onResize", "onResizeend", "onResizestart", "onRowenter",
    "onRowexit", "onRowsdelete", "onRowsinserted", "onScroll", "onSelect", "onSelectionchange",
    "onSelectstart", "onStop", "onSubmit", "onUnload", nullptr,
};

// One row of the table that drives buildKeywordSets. The words must end with a null pointer, since
// no count is stored, and caseSensitive is handed on to the map unchanged.
struct SetSource {
  const char *const *words;
  int caseSensitive;
};

// The position in this table is the set's index in keywordSets, so the order matters: row 5 pairs
// keywordList5 with 0 and becomes keywordSets[5], a set that ignores case. Row 0 is a filler that
// keeps the indexes equal to the list numbers; the build loop starts at 1 and does not read it. A
// new list needs its row here and a matching kKeywordSets.
const SetSource setSources[kKeywordSets + 1] = {
    {nullptr, 1},      {keywordList1, 1}, {keywordList2, 1}, {keywordList3, 1},
    {keywordList4, 1}, {keywordList5, 0}, {keywordList6, 0}, {keywordList7, 0},
    {keywordList8, 0}, {keywordList9, 1}, {keywordList10, 1},
};

}  // namespace

// Builds a map from a null-terminated word list and hands ownership to the caller, who must delete
// it. The result is all or nothing: if the map cannot be created or one word cannot be added, the
// error is logged and null comes back, so a partly filled set is never returned.
KeyMap *buildKeywordSet(const char *const *words, int caseSensitive) {
  KeyMap *set = new (std::nothrow) KeyMap;
  if (!set) {
    logError(0, "syntax highlight setup error");
    return nullptr;
  }
  // Chosen while the map is still empty, so that all the words go in under the same case rule that
  // later lookups use.
  set->setCaseSensitive(caseSensitive);
  // The maps keep only keys; any non-null value marks presence.
  static char present = 1;
  // A null list gives an empty set rather than a null one. The value stored with each word is the
  // address of a static, which stays valid after this function returns and is shared by all sets.
  for (const char *const *w = words; w && *w; w++) {
    // Some lists repeat a word, such as "final" in keywordList3 and "tr" in keywordList7. Those
    // sets can be built only if put also returns 0 for a key that is already there; a non-zero
    // result for a duplicate would discard the whole set.
    if (set->put(*w, &present) != 0) {
      logError(0, "syntax highlight setup error");
      delete set;
      return nullptr;
    }
  }
  return set;
}

// Can be called again at a later time, because the old maps are deleted before new ones take their
// slots. A set that fails to build leaves null in its slot while the loop goes on with the rest,
// and wordInSet treats that null as a set without a match. Slot 0 stays null.
void buildKeywordSets() {
  freeKeywordSets();
  for (int i = 1; i <= kKeywordSets; i++)
    keywordSets[i] = buildKeywordSet(setSources[i].words, setSources[i].caseSensitive);
}

void freeKeywordSets() {
  // The loop variable is a reference to the array slot, so the assignment clears the slot itself
  // and not a copy. Deleting null does nothing, which makes this fine before the first build and
  // when called twice in a row.
  for (KeyMap *&set : keywordSets) {
    delete set;
    set = nullptr;
  }
}

// Copies the word at the start of text into out and returns its length, or 0 when it is shorter
// than minLength or longer than 39 characters. With minLength 2, "int" gives 3 and leaves "int" in
// out; with minLength 4 the same text gives 0, yet out still holds "int". Callers must therefore
// go by the result and not by what the buffer contains.
int takeWord(const char *text, int minLength, char *out, int outSize) {
  // A refused buffer is left untouched, while every later exit leaves a terminated string in out.
  // The demand for 80 bytes is well above what is written: at most 39 characters and the
  // terminator, 40 bytes in all.
  if (!out || outSize < 80) {
    logMessage("int. #12292351");
    return 0;
  }
  out[0] = '\0';
  if (!text || !text[0]) return 0;
  int n = 0;
  // The first character is taken without asking isKeywordChar, so the lists can hold words with a
  // special first character, such as "#define". The caller decides where a word may start; nothing
  // here looks at the character before text.
  out[n++] = text[0];
  // The scan relies on isKeywordChar rejecting the terminating zero, as there is no other test for
  // the end of the text. The cast keeps bytes from 0x80 up positive where char is signed: 0xE9 is
  // passed as 233 and not as -23.
  while (n < 39 && isKeywordChar(static_cast<unsigned char>(text[n]))) {
    out[n] = text[n];
    n++;
  }
  out[n] = '\0';
  // When the copy stopped at 39 characters, the next one tells whether the word really ends there.
  // If it is another keyword character, the word was cut off and is rejected, so that its first 39
  // characters cannot pass for a whole word.
  if (n < minLength || n >= 40 || isKeywordChar(static_cast<unsigned char>(text[n]))) return 0;
  return n;
}

// The whole zero-terminated word is looked up; length does not shorten it and is simply the value
// returned on a match. It should therefore be takeWord's result for the same buffer. A 0 from
// takeWord gives 0 here as well, even though the buffer may still hold the rejected characters.
int wordInSet(const char *word, int length, const KeyMap *set) {
  if (!set || !word || length <= 0) return 0;
  return set->contains(word) ? length : 0;
}

// Measures the word at the start of text once, then walks the list until an entry has the same
// length and the same characters. The time grows with the length of the list, as no map is
// involved. Equal entries have equal lengths, so the order of the list does not affect the result.
int matchWordList(const char *text, const char *const *words, int caseSensitive,
                  int minLength) {
  if (!text || !text[0] || !words) return 0;
  // Counting starts at 1 because the first character belongs to the word whatever it is, as in
  // takeWord. The count stops at 40, which limits the scan on very long runs of keyword
  // characters.
  int length = 1;
  while (length < 40 && isKeywordChar(static_cast<unsigned char>(text[length]))) length++;
  // The upper limit is 30 here, lower than the 39 of takeWord: a word of 35 characters can be
  // found through a map but not through this function. A longer entry in words would never match.
  if (length < minLength || length > 30) return 0;
  for (const char *const *w = words; *w; w++) {
    const char *entry = *w;
    // With case-sensitive lists, an entry that differs in its first two characters is dropped
    // before strlen has to measure it. The shortcut is left out when case is ignored, because it
    // compares raw characters and would drop "select" for the text "SELECT".
    if (caseSensitive && (entry[0] != text[0] || (entry[0] && entry[1] != text[1]))) continue;
    // Requiring equal lengths keeps an entry from matching just the start of a longer word: "int"
    // has 3 characters and is passed over when the text holds "integer" with 7. It also keeps the
    // comparison loop within the entry.
    if (static_cast<int>(strlen(entry)) != length) continue;
    bool equal = true;
    for (int i = 0; i < length && equal; i++) {
      unsigned char a = static_cast<unsigned char>(entry[i]);
      unsigned char b = static_cast<unsigned char>(text[i]);
      // Both sides are folded when case is ignored, so the entries of such a list need not be in
      // lower case themselves.
      equal = caseSensitive ? a == b : lowerAscii(a) == lowerAscii(b);
    }
    if (equal && !isKeywordChar(static_cast<unsigned char>(text[length]))) return length;
  }
  return 0;
}
