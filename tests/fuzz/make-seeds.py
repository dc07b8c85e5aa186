#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into tests/fuzz/seeds/TARGET/, from the archive
fixtures and from small texts, with the reproducers of faults that were mended. Each input is laid
out as its target reads it (most take a control byte first). Run it from anywhere; it rewrites the
seed folders."""
import os
import shutil

here = os.path.dirname(os.path.abspath(__file__))
fixtures = os.path.join(here, '..', 'fixtures', 'archives')
seeds = os.path.join(here, 'seeds')


def fixture(name):
    with open(os.path.join(fixtures, name), 'rb') as f:
        return f.read()


def header(name, kind, size_field, mode=b'0000644'):
    h = bytearray(512)
    h[0:len(name)] = name
    h[100:100 + len(mode)] = mode
    h[124:124 + len(size_field)] = size_field
    h[136:147] = b'11724574077'
    h[156] = ord(kind)
    h[257:263] = b'ustar\0'
    return bytes(h)


def octal(n):
    return b'%011o' % n


def blocks(data):
    return data + b'\0' * (-len(data) % 512)


ends = b'\0' * 1024
plain_tgz = fixture('plain.tgz')
tar_inputs = {
    'plain-tar': b'\0' + fixture('plain.tar'),
    'plain-tgz': b'\1' + plain_tgz,
    'longname-tar': b'\0' + fixture('longname.tar'),
    'pax-tar': b'\0' + fixture('pax.tar'),
    'ustar-tar': b'\0' + fixture('ustar.tar'),
    'nested-tar': b'\0' + fixture('nested.tar'),
    'damaged-tar': b'\0' + fixture('damaged.tar'),
    'truncated-tgz': b'\1' + fixture('truncated.tgz'),
    # mended: a .tgz without its trailer, or with a wrong check, loaded as complete
    'no-trailer-tgz': b'\1' + plain_tgz[:-8],
    'bad-check-tgz': b'\1' + plain_tgz[:-8] + bytes([plain_tgz[-8] ^ 1]) + plain_tgz[-7:],
    # mended: one header declaring 300,000,000 bytes was allocated in full
    'huge-header-tar': b'\0' + header(b'huge.txt', '0', octal(300000000)) + ends,
    # mended: a folder listed with size -1; names with a backslash pair; '..' names
    'folder-minus-one-tar': b'\0' + header(b'dir/', '5', b'\xff' * 12) + ends,
    # a device entry and a file of the same name: by name the first one answers, without bytes
    'same-name-kinds-tar': b'\0' + header(b'55', 'r', octal(0)) + header(b'55', '0', octal(3)) +
                           blocks(b'abc') + ends,
    'names-tar': b'\0' + header(b'x\\\\y.txt', '0', octal(3)) + blocks(b'bad') +
                 header(b'../up.txt', '0', octal(2)) + blocks(b'up') + ends,
}

gzip_inputs = {
    'readme-gz': b'\x07' + fixture('readme.gz'),
    'two-members-gz': b'\x10' + fixture('two-members.txt.gz'),
    'app-log-gz': b'\x00' + fixture('app.log.gz'),
    'plain-text': b'\x05not compressed at all\n',
    'no-trailer-gz': b'\x03' + plain_tgz[:-8],
    'bad-check-gz': b'\x03' + plain_tgz[:-8] + bytes([plain_tgz[-8] ^ 1]) + plain_tgz[-7:],
}

snapshot_inputs = {
    'text': b'\0line 1\r\nline 2\nline 3',
    'header-like': b'\0:file:x\n:snapfile zmt,1.0.7\nplain :file:\n',
    'long-line': b'\0first\n' + b'x' * 10000 + b'\nlast\n',
    # mended: CR runs that fill the line window lost the rest of the file
    'cr-run-20527': b'\0a\n' + b'\r' * 20527 + b'b\nc\n',
    'cr-run-20528': b'\0a\n' + b'\r' * 20528 + b'b\nc\n',
    # mended: wrapping at 5 cut "fghij" one character early
    'wrap-5': bytes([0x80 | 5]) + b'abcde fghijklmn\n',
    'wrap-80': bytes([0x80 | 40]) + b'abcdefgh1 ' * 20 + b'\n',
    'binary': b'\0\x00\x01\x02words in a binary file\x00more words\xff\n',
}

matchstr_inputs = {
    'star-part': b'\0xab\0a*b',
    'anchored': bytes([4 | 8]) + b'abab\0*ab',
    'escapes': bytes([0x20]) + b'A?\0\\x41\\?',
    'literal': bytes([0x10 | 8]) + b'some text\0text',
    # found: a plain empty pattern matches the text at 0 with length 0
    'literal-empty': b'textb\x96',
    'anchored-opening-star': b'\x0caB\x0caB\x9fb\0*ab\x9fb',
    # without case the part takes the earlier 'B' and misses the end anchor
    'anchors-and-case': b'\x0d' + b'\xff' * 7 + b'aaB' + b'\xff' * 20 + b'b\0*b*****',
    # mended: a long text with a long pattern anchored at the end took seconds
    'long-end-anchor': bytes([8]) + b'a' * 2000 + b'b' + b'a' * 1998 + b'b\0a*' + b'a' * 497 + b'b',
}

search_inputs = {
    'and-or': b'\x03' + b'foo AND bar OR baz\0a foo and a bar\0',
    'columns': b'\x03' + b'COL1 foo AND COL2START bar*123 NOT COL3FULL hoo\0foo\tbar 123\thoo\0',
    'words': b'\x23' + b'WORD get*Name\0call getFileName now\0*.cpp',
    'wide-column': b'\x01' + b'COL1 zz\0' + b'q' * 5000 + b'\0',
}

prefilter_inputs = {
    'or-words': b'\x00' + b'alpha OR beta\0x beta y\0before alpha\0after',
    'and-or-wildcard': b'\x01' + b'static AND const OR WORD get*Name\0call getFileName now\0\0',
    'positions-not': b'\x00' + b'LS foo OR LEND bar NOT baz\0a bar\0foo\0zz',
    'columns-accents': b'\x0e' + b'COL2 x OR Caf\xc9 AND lait\0caf\xe9 au lait\0' + b'-' * 40 + b'\0z',
    'far-in-a-long-line': b'\x00' + b'needle OR other\0' + b'q' * 5000 + b'needle\0\0',
}

parm_inputs = {
    'dir-file': b'\0-dir a b -file .txt !.bak\0x.txt\0a\\b',
    'subdir': b'\x03x -sub .cpp .h -dir y\0m.h\0y\\z',
    'quoted': b'\x01"a root" -file "*.t?t"\0a.txt\0a root',
    'upat': b'\x00-upat -dir a -file :.bak\0x.bak\0a',
}

number_inputs = {
    'hex-edge': b'0xffffffffffffffff',
    'hex-long': b'0x1ffffffffffffffff0',
    'dec-edge': b'99999999999999999999',
    'negative': b'-9223372036854775808',
    'size-unit': b'12mb',
    'date': b'2012-01-31 10:00:00',
    'compact-date': b'20120131100000',
    'http-date': b'31 Jan 2012 10:00:00 GMT',
    'relative': b'3d',
}

line_inputs = {
    'mixed-ends': b'\x03a\r\nb\nc\rd\x00e\x1af',
    'long-line': b'\x00' + b'x' * 30000 + b'\ny\n',
    'cr-run': b'\xff' + b'a\n' + b'\r' * 20528 + b'b\n',
    # found: a CR run inside a line made the file line reader end the line early
    'cr-inside': b'\x40x' + b'\r' * 30000 + b'y\nz\n',
}

store_inputs = {
    'two-files': b'\0:snapfile zmt,1.0.7,lprefix=:file:,memory\n\n'
                 b':file:   mtime=1350000000 size=1234\nC:\\docs\\readme.txt\nfirst line\n\n'
                 b':file:   mtime=0x10 size=7\nC:\\docs\\b.cpp\nint main;\n\n',
    # mended: hexadecimal header numbers wrapped negative; a negative size was taken
    'header-edge': b'\0:snapfile zmt,1.0.7,lprefix=:file:,memory\n\n'
                   b':file: mtime=0xffffffffffffffff size=-3\nC:\\x.txt\nline\n\n',
    'plain-text': b'\1just\nsome\nlines\n',
}

def be32(n):
    return (n & 0xffffffff).to_bytes(4, 'big')


def record(tag, value):
    if isinstance(value, int):
        return tag + be32(value)
    return tag + be32(len(value)) + value


bookmark_inputs = {
    'set-two': record(b'loc1', 1) + record(b'msk*', b'alpha beta') +
               record(b'nmp1', 2) + record(b'mpr*', b'alpha') + record(b'mpr*', b'beta') +
               record(b'clp*', b'label') + record(b'shd1', 0) + record(b'hss1', 3) +
               record(b'hsd*', b'\1\0\1') + record(b'sfn*', b'sub\\b.txt') + record(b'rsl1', 12) +
               record(b'ltx*', b'the line ') + record(b'val1', 1) + b'bme0' +
               record(b'rem1', 1) + record(b'clp*', b'  remark') + record(b'val1', 1) + b'bme0',
    'top-line': record(b'tpl1', 500) + record(b'spl1', 510) + record(b'qik1', 0) +
                record(b'val1', 1) + b'bme0',
    # mended: part and overview counts beyond their slots were taken
    'hostile-counts': record(b'nmp1', 1000) + b''.join(record(b'mpr*', b'p%d' % i) for i in range(40)) +
                      record(b'hss1', 100000) + record(b'msk*', b'm' * 400) + record(b'val1', 1) + b'bme0',
    'big-count': record(b'loc1', 1) + b'big*' + be32(99900) + b'bme0',
    'list-line': b'see [x] here [ line 12 in sub\\b.txt ]',
}

def config(text, *changes, control=0):
    """A configuration text and the changes made before the save: (kind, value) pairs; kinds
    below 200 pick a key word setting, 200 and up the configuration's own entries."""
    data = bytes([control]) + len(text).to_bytes(2, 'little') + text
    return data + b''.join(bytes([kind]) + value + b'\0' for kind, value in changes)


with open(os.path.join(here, '..', '..', 'src', 'resources', 'default-config.txt'), 'rb') as f:
    default_config = f.read()
config_inputs = {
    'built-in': config(default_config, (3, b'c:\\tools\\editor.exe'), (202, b'a//b')),
    'settings': config(b'config-version 156\r\n// remark\r\nfilemask .txt //x\r\nmaxload 300\r\n'
                       b'on key ctrl+f9 echo "x"\r\n  continued\r\n<Language name="x">\r\n</Language>\r\n',
                       (10, b'.log'), (200, b'1:2:3:4'), (204, b'====')),
    'block-comment': config(b'config-version 1\n/* a\nb */\nsearchdelay 900\n', (7, b'yes')),
    # mended: an empty file, or one of remarks, could not be read again after a save
    'empty-then-saved': config(b'', (10, b'.log')),
    'remarks-then-saved': config(b'// only a remark\n', (10, b'.log')),
    # mended: a value holding "//" was cut when it was read again
    'slashes-in-value': config(b'config-version 156\nrunEditor notepad\n',
                               (0, b'firefox http://localhost/view?f=$absfile'), (202, b'http://x')),
    # mended: a NUL byte hid the rest of the file, which a save then brought back
    'nul-byte': config(b'config-version 1\nsearchdelay 900\nfilemask a\0b\nmaxload 300\n', (7, b'no')),
    # new lines go in front of the line where the reading stopped
    'indented-line': config(b'config-version 1\n  indented\nmaxload 300\n', (7, b'no')),
    # found: a save cut a line at a CR inside it, and with it the end of a language block
    'cr-inside-line': config(b'config-version 156\r\n<Language name="x">\r\x02</Language>\r>\n',
                             (200, b'1:2:3:4')),
    # found: new settings went in front of the line the reading stopped in, inside a language block
    'stop-inside-block': config(b'config-version 156\r\n<Language name="x">\r\n</Language>\r  tail\r\n',
                                (7, b'no')),
    # mended: without a version line the old, unread line won over the saved value
    'no-version-changed': config(b'filemask .a\r\n', (10, b'.b')),
    'no-version-key-command': config(b'on f5 echo x\n\nfilemask .a\n', (10, b'.b')),
    # mended: a rewritten line lost its remark
    'remark-kept': config(b'config-version 156\r\nfilemask .txt   // mine\r\n', (10, b'.log')),
}


def command(template, findmask=b'', pathmask=b'', curfile=b'', work=b'', repsrc=b'', word=b'',
            line=b'', clip=b'', repdst=b'', control=1):
    return bytes([control]) + b'\0'.join([template, findmask, pathmask, curfile, work, repsrc, word,
                                          line, clip, repdst])


command_inputs = {
    'editor': command(b'notepad "$absfile"', curfile=b'my dir\\a b.txt', work=b'c:\\work\\'),
    'explorer': command(b'explorer "$abspath" /x', curfile=b'a.txt', work=b'c:\\work\\'),
    'interpreter': command(b'cmd /c type $curfile>out.txt & echo $linenum', curfile=b'a b.txt',
                           control=2),
    'mouse-and-clip': command(b'run $mouseword "$mouseline" $clipline $strip(clipline) $$x',
                              word=b'w', line=b'a & b', clip=b'first 42x\r\nsecond'),
    'quoted-argument': command(b'"say \\"$findmask\\" now" rest', findmask=b'm', control=1 | 4),
    'parts': command(b'tool $relfile $fnbase $fnext $curpath $repsrc $repdst $pathmask',
                     curfile=b'c:\\x\\report.final.txt', repsrc=b'a', repdst=b'b', pathmask=b'p q'),
    # mended: an empty value vanished, and a quoted value met another quote
    'empty-value': command(b'prog $findmask next', findmask=b''),
    'value-then-quote': command(b'prog t$curfile"a$findmask', curfile=b'pd}', findmask=b'1 '),
    'backslashes': command(b'prog "x\\\\"$curfile a\\$findmask "$pathmask\\"q"', curfile=b'b c',
                           findmask=b'd e', pathmask=b'c:\\d\\'),
}


def words(line, *ws, control=0):
    return bytes([control]) + b'\0'.join((line,) + ws)


filter_inputs = {
    'replace': words(b'aXa aXa', b'-rep', b'_a_b_', b'-lsrep', b'/X/Y/'),
    'within': words(b'axbx', b'-within', b'b*', b'-rep', b'_x_y_', b'-high', b'red', b'a'),
    'columns': words(b'a;kk;b;3;4', b'-sep', b';', b'-form', b'$line/$count $col(start:k) $-5qcol1 $(col4+col5)'),
    'blocks': words(b'start x', b'-+x', b'-ls!y', b'-inc', b'start', b'to', b'end', b'-unique'),
    'spat': words(b'a\tb', b'-seps', b'\\t', b'-forms', b'$col2\\t$col1\\x41', control=1),
    'codecs': words(b'a b%41\xe4', b'-encode-perc', b'-decode-perc', b'-toupper', b'-ansitodos'),
    'where': words(b'aXa', b'-where', b'zzz', b'-rep', b'_a_b_', b'-tolower'),
    # mended: a long precision wrapped negative and ended the program; a long width overflowed
    'long-precision': words(b'abc', b'-form', b'$.3000000000col1'),
    'long-width': words(b'abc', b'-form', b'$99999999999col1'),
    'long-column': words(b'abc', b'-form', b'[$col99999999999][$(col99999999999+99999999999999999999)]'),
}

zip_fixtures = os.path.join(here, '..', 'fixtures', 'zip')
zip_inputs = {}
for name in sorted(os.listdir(zip_fixtures)):
    if name.endswith('.zip'):
        with open(os.path.join(zip_fixtures, name), 'rb') as f:
            data = f.read()
        zip_inputs[name.replace('.', '-')] = b'\0' + data
        zip_inputs[name.replace('.', '-') + '-dirs'] = b'\1' + data
        zip_inputs[name.replace('.', '-') + '-cut'] = b'\0' + data[:len(data) * 2 // 3]



def http_answer(status, body=b'', ctype=b'text/html', extra=b''):
    return (b'HTTP/1.1 ' + status + b'\r\nContent-Type: ' + ctype +
            b'\r\nContent-Length: %d\r\n' % len(body) + extra + b'\r\n' + body)


def http_chunked(chunks, last=b'0'):
    out = b'HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n'
    for c in chunks:
        out += b'%x\r\n' % len(c) + c + b'\r\n'
    return out + last + b'\r\n\r\n'


# byte 0: bit 0 the proxy, bits 1-3 the receive piece, bits 4-7 the read size; byte 1 the maximum
http_inputs = {
    'length': b'\x08\x07' + http_answer(b'200 OK', b'<p>x</p>'),
    'length-by-bytes': b'\x00\x04' + http_answer(b'200 OK', b'one\ntwo\n', b'text/plain'),
    'proxy': b'\x59\x07' + http_answer(b'200 OK', b'<a href="x.html">x</a>\n'),
    'chunked': b'\x0a\x07' + http_chunked([b'hello']),
    'chunked-pieces': b'\x32\x07' + http_chunked([b'first ', b'second ', b'third\n']),
    'chunk-ext': b'\x06\x07' + http_chunked([b'hello']).replace(b'5\r\nhello', b'5;name=value\r\nhello'),
    'no-head': b'\x0c\x07  <html><body>first</body></html>\r\nsecond line\r\n',
    'no-size': b'\x0c\x06HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n' + b'0123456789\n' * 300,
    'redirect': b'\x0c\x07' + http_answer(b'301 Moved Permanently', extra=b'Location: ../x.html\r\n'),
    'redirect-absolute': b'\x0c\x07' + http_answer(b'302 Found', extra=b'Location: http://127.0.0.1:81/y\r\n'),
    'not-found': b'\x0c\x07' + http_answer(b'404 Not Found', b'no such page\n'),
    'bad-header': b'\x0c\x07HTTP/1.1 200 OK\r\nno colon here\r\n\r\n',
    'dates': b'\x0c\x07' + http_answer(b'200 OK', b'x', b'application/x-tar',
                                        b'Date: Tue, 31 Jan 2012 10:00:00 GMT\r\n'
                                        b'Last-Modified: Mon, 30 Jan 2012 09:00:00 GMT\r\n'),
    'too-large': b'\x0c\x03HTTP/1.1 200 OK\r\nContent-Length: 2000001\r\n\r\nabc',
    # mended: a chunked download cut inside a chunk was a success ("helloabc")
    'chunk-cut': b'\x0c\x07HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n9\r\nabc',
    # mended: 59 bytes that declare a chunk of 256 MiB had it allocated before any data came
    'chunk-declared-huge': b'\x0c\x07HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000000\r\nab',
    # mended: the body was read past its Content-Length, until the peer closed
    'bytes-after-length': b'\x0d\x07HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA',
}

ftp_greeting = b'220-scripted ftp peer\r\n220-second line of the greeting\r\n220 ready\r\n'
ftp_login = b'331 send the password\r\n230-welcome\r\n230 logged in\r\n200 type set\r\n'
ftp_listing = (b'drwxr-xr-x   2 owner group     4096 Dec 19 05:52 two words\r\n'
               b'-rw-r--r--   1 owner group       31 Dec 18 10:15 first file.txt\r\n'
               b'-rw-r--r--   1 owner group        0 Dec 18 10:15 empty.txt\r\n'
               b'-rw-r--r--b  1 owner group      100 20261218101500 compact.bin\r\n'
               b'-rw-r--r--t  1 owner group      200 20261218101501 notes.txt\r\n'
               b'bad line\r\n')
ftp_pasv = b'227 Entering Passive Mode (10,0,0,5,19,137)\r\n'
zft_file = b''.join(b'zft line %02d of f.txt\n' % i for i in range(1, 41))


def zft_meta(size, version):
    if version >= 102:
        meta = size.to_bytes(8, 'big') + (1700000000).to_bytes(8, 'big') + bytes(8) + b'more'
    else:
        meta = size.to_bytes(8, 'big') + bytes(16)
    return len(meta).to_bytes(4, 'little') + meta


# byte 0: bits 0-1 the mode (list, download, compare, list heard late), 2-4 piece, 5-7 read size
ftp_inputs = {
    'plain-list': b'\x10' + ftp_greeting + ftp_login + ftp_pasv + b'150 listing follows\r\n'
                  b'226 listing done\r\n\0' + ftp_listing,
    'plain-list-late': b'\x13' + ftp_greeting + ftp_login + ftp_pasv + b'125 already open\r\n'
                       b'226 listing done\r\n\0' + ftp_listing,
    'zft-list': b'\x08220-scripted zft peer\r\n220 ready. zft 102\r\n' + ftp_login +
                b'150 listing follows\r\n' + ftp_listing + b'226 listing done\r\n',
    'zft-99': b'\x08220 ready. zft 99\r\n' + ftp_login + ftp_pasv + b'150 listing\r\n226 done\r\n\0' +
              ftp_listing,
    'plain-download': b'\x75' + ftp_greeting + ftp_login + ftp_pasv + b'150 sending\r\n'
                      b'226 transfer done\r\n\0' + zft_file,
    'zft-block-download': b'\x35220 ready. zft 102\r\n' + ftp_login + b'200 file follows\r\n' +
                          zft_meta(len(zft_file), 102) + zft_file + bytes(16) + b'226 closed\r\n',
    'zft-bulk-skip': b'\x95220 ready. zft 101\r\n' + ftp_login + b'SKIP 5\r\n#####200 file follows\r\n' +
                     zft_meta(len(zft_file), 101) + zft_file,
    'zft-meta-513': b'\x15220 ready. zft 102\r\n' + ftp_login + b'200 file follows\r\n' +
                    (513).to_bytes(4, 'little') + bytes(513),
    'compare': b'\x0a' + ftp_listing.replace(b'\r\n', b'\n'),
    'compare-odd': b'\x06  \n' + b'd x y z w 4096 1 2 3 a\tb\\c\n-rw 1 o g 5 20261218101500 ' + b'n' * 400 + b'\n',
    # mended: names with a backslash, ".." or a drive were fetched as other paths on the server
    'names-elsewhere': b'\x0a' + b''.join(b'-rw-r--r-- 1 o g 5 20261218101500 ' + n + b'\n' for n in
                                           (b'back\\slash.txt', b'..\\..\\win.txt', b'C:\\drive.txt',
                                            b'..', b'plain.txt')),
}


def datagram(sender, data):
    return bytes([sender]) + len(data).to_bytes(2, 'big') + data


# byte 0: the mode (as it comes, plain only, records of one sender); then sender, length, bytes
udp_inputs = {
    'records': b'\0' + datagram(1, b':zmttxt:v100,req1,copy,rt0,fl\n\nhello\n') +
               datagram(1, b':zmttxt:v100,req1,copy,rt1,fl\n\nhello\n') +
               datagram(1, b':zmttxt:v100,req2,rt0,sl\n\nfirst half ') +
               datagram(1, b':zmttxt:v100,req3,rt0,fl\n:clear\n\nsecond half\n') +
               datagram(2, b':zmttxt:v100,req9,rt0,sl\n\nopen end') +
               datagram(1, b':zmttxt:v100,req20,rt0,fl\n\nnext\n'),
    'colored': b'\0' + datagram(1, b':zmttxt:v100,req1,copy,rt0,cs1,scr,fl\n\n\x1frhello \x1fGworld\x1f\x1f\n') +
               datagram(1, b':zmttxt:v100,req2,rt0,cs1,fl\n\nkept colour\x1f'),
    'plain': b'\x01' + datagram(1, b'a line\n') + datagram(2, b'x' * 2000) + datagram(2, b'y' * 2400 + b'\n'),
    'one-sender': b'\x02' + datagram(0, b'first half ') + datagram(0, b'second half\n') +
                  datagram(0, b'z' * 2480),
    'many-senders': b'\0' + b''.join(datagram(i, b':zmttxt:v100,req1,rt0,fl\n\nline %d\n' % i)
                                      for i in range(140)),
    # mended: a first header line without its LF in the first 1,000 bytes was a null write
    'long-first-line': b'\0' + datagram(1, b':zmttxt:v100,req1,rt0,fl' + b'x' * 1000 + b'\n\nhello\n') +
                       datagram(1, b':zmttxt:v100,req2,rt0,fl\n\nafter\n'),
    # mended: the next record number of a sender at the largest number overflowed
    'largest-number': b'\0' + datagram(1, b':zmttxt:v100,req2147483647,rt2147483647,fl\n\nx\n') * 2,
}

images = os.path.join(here, '..', '..', 'src', 'resources', 'images')


def image(name):
    with open(os.path.join(images, name), 'rb') as f:
        return f.read()


def png_chunk(kind, data, length=None):
    import zlib
    n = len(data) if length is None else length
    return n.to_bytes(4, 'big') + kind + data + (zlib.crc32(kind + data) & 0xffffffff).to_bytes(4, 'big')


def png(width, height, colour_type, rows, after=b''):
    import zlib
    ihdr = width.to_bytes(4, 'big') + height.to_bytes(4, 'big') + bytes([8, colour_type, 0, 0, 0])
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', ihdr) + png_chunk(b'IDAT', zlib.compress(rows)) +
            after + png_chunk(b'IEND', b''))


small_rgba = png(3, 2, 6, b'\0' + bytes(range(12)) + b'\0' + bytes(range(12, 24)))
png_inputs = {
    'icon-sheet': image('icon-sheet.png'),
    'icon-sheet2': image('icon-sheet2.png'),
    'rgba-3x2': small_rgba,
    'rgb-2x1': png(2, 1, 2, b'\0' + bytes([10, 20, 30, 200, 100, 50])),
    'palette': png(2, 1, 3, b'\0\0\1', after=png_chunk(b'PLTE', bytes(6))),
    'truncated': small_rgba[:40],
    # mended: 68 bytes declaring 20000 x 20000 RGBA, whose rows were all allocated (1.6 GB)
    'declares-20000': (b'\x89PNG\r\n\x1a\n' +
                       png_chunk(b'IHDR', (20000).to_bytes(4, 'big') * 2 + bytes([8, 6, 0, 0, 0])) +
                       png_chunk(b'IDAT', b'x\x9c' + bytes(9)) + png_chunk(b'IEND', b'')),
    # mended: a chunk behind the image data declaring 805 MB, allocated in one piece
    'chunk-805mb': (small_rgba[:-12] + (805306368).to_bytes(4, 'big') + b'tEXt' + b'k\0' + b'x' * 171 +
                    png_chunk(b'IEND', b''))[:272],
}

jpeg = image('dragicon.jpg')
jpeg_inputs = {
    'dragicon': jpeg,
    'bmseq': image('bmseq.jpg'),
    'truncated': jpeg[:len(jpeg) // 2],
    'no-jpeg': b'not a picture at all',
}


def colouring(flag_byte, line, row=b'', language=b'', tab=0x04, offset=0, width=60):
    return bytes([flag_byte, tab, offset, width]) + line + b'\0' + row + b'\0' + language


colouring_inputs = {
    'c-line': colouring(1, b'int x = 1; /* open\t"str" // c', tab=0x14),
    'c-comment-carry': colouring(0x81, b'still comment */ int y;'),
    'markup': colouring(96, b'<a href="x">t</a> <!-- c -->'),
    'sql': colouring(3, b"SELECT a FROM b -- r 'q'", offset=3),
    'language': colouring(0, b'alpha beta # gamma', language=b'<Language name="x" ext="x" line="#">\n'
                          b'<Keywords name="keys1">alpha</Keywords>\n<Keywords name="keys3">beta</Keywords>\n'
                          b'</Language>\n'),
    # mended: a help heading without a double blank ran 100 cells, past the text and over codes
    'help-heading-over-codes': colouring(8, b'[Heading] no double blank', row=b'  T' + b' ' * 40 + b'xy',
                                         width=60),
    'help-chapter': colouring(8, b'Chapter 2: Loading  text', tab=0x18, width=120),
}

with open(os.path.join(here, '..', '..', 'src', 'resources', 'help', 'help.txt'), 'rb') as f:
    help_source = f.read()
help_inputs = {
    'help-text': b'\0' + help_source[:60000],
    'help-text-linux': b'\1' + help_source[:60000],
    'anchors': b'\0top @(1)\n{index}\nChapter 1: First   x\nw:windows @(w)\nu:linux @(u)\nb:never\n'
               b'[Heading] @(h) and @(second)\na @(broken\n@()\n',
    'overlong': b'\0[One]\n' + b'a' * 4090 + b'\n[Two]\n',
    # found: a long heading's index entry lost the end of its link
    'long-heading': b'\0[' + b'h' * 4080 + b']\nChapter 9: ' + b'c' * 4070 + b'   x\n',
}

reference_inputs = {
    'main': b'\5\0see main.cpp:123 here',
    'paren': b'\2\0x textfile.txt (987)',
    # mended: numbers beyond 32 bits wrapped into other lines
    'wrap-2147483648': b'\0\0a.txt:2147483648',
    'wrap-4294967297': b'\0\0a.txt (4294967297)',
    'wrap-99999999999': b'\0\0a.txt:99999999999',
    'letter-before': b'\1\0abc12 is a name',
}

command_inputs_line = {
    'switches': b'\0-nodict -resize -iso -id two -area 1:2:3:4 -find word -path src\\* folder',
    'late-linux': b'\0-nodict -linux x',
    'book': b'\0-book "C:\\my notes\\set.2.bvbm" -max',
    # mended: a -conf path with a blank was cut there (defused here to -cXnf, the value stays)
    'conf-blank': b'\0-conf "Z:\\a b\\c.txt" folder',
    'back-quoted': b'\1"C:\\my pics\\a b.jpg" rest',
    'back-backslashes': b'\1"C:\\a b\\\\" x\\\\\\"y -miles',
    'back-plain': b'\1C:\\pics\\ y',
}

dispatch_inputs = {
    'text': b'\0first line\r\nsecond\n:file: looks like a header\nlast',
    'binary': b'\0MZ\0\0\x90 binary',
    'snapshot': b'\1:snapfile zmt,1.0.7,lprefix=:file:\n:file: x\nname\n',
    'utf16': b'\0\xff\xfeh\0i\0\n\0',
    'gz': b'\2' + fixture('readme.gz'),
    'tgz': b'\3' + plain_tgz,
    'tar': b'\4' + fixture('plain.tar'),
    'not-a-tar': b'\4just text, no archive\n',
    # found: an entry name with a line break split the name line into lines and headers
    'name-with-line-break-tar': b'\4' + header(b'x\n:file:\nfake.txt', '0', octal(5)) + blocks(b'text\n') +
                                ends,
    # found: a binary file's words that began with the prefix started a file of their own
    'binary-words-like-a-header': b'\0\0:file: not a file\0more words here\0',
    # an empty file and one of nothing but a CR, named on their own: the header and no line
    'empty-file': b'\0',
    'only-a-cr': b'\0\r',
}

targets = {
    'png_image': png_inputs,
    'jpeg_image': jpeg_inputs,
    'syntax_colouring': colouring_inputs,
    'help_text': help_inputs,
    'file_reference': reference_inputs,
    'command_line': command_inputs_line,
    'file_dispatch': dispatch_inputs,
    'config_file': config_inputs,
    'user_command': command_inputs,
    'text_filter': filter_inputs,
    'zip_directory': zip_inputs,
    'tar_reader': tar_inputs,
    'archive_walk': tar_inputs,
    'gzip_reader': gzip_inputs,
    'snapshot_loader': snapshot_inputs,
    'matchstr': matchstr_inputs,
    'search_mask': search_inputs,
    'literal_scan': prefilter_inputs,
    'file_set_parms': parm_inputs,
    'numbers': number_inputs,
    'line_reader': line_inputs,
    'text_store': store_inputs,
    'bookmark_stream': bookmark_inputs,
    'http_answer': http_inputs,
    'ftp_reply': ftp_inputs,
    'udp_records': udp_inputs,
}

if os.path.isdir(seeds):
    shutil.rmtree(seeds)
for target, inputs in targets.items():
    folder = os.path.join(seeds, target)
    os.makedirs(folder)
    for name, data in inputs.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
