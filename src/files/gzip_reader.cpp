#include "files/gzip_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

GzipReader::~GzipReader() { release(); }

bool GzipReader::open(ZipStream *st, const char *path) {
  release();
  stream = st;
  in = zipFopen(st, path, "rb");
  if (!in) return false;
  inputEnded = false;
  firstMember = true;
  mode = LOOK;
  err = Z_OK;
  message[0] = '\0';
  zs = z_stream{};
  return true;
}

void GzipReader::fail(int code, const char *text) {
  err = code;
  snprintf(message, sizeof(message), "%s", text);
}

// Reads more compressed input behind what is still unused; false when none came.
bool GzipReader::refill() {
  if (inputEnded) return false;
  if (zs.avail_in > 0 && zs.next_in != inbuf) memmove(inbuf, zs.next_in, zs.avail_in);
  size_t room = sizeof(inbuf) - zs.avail_in;
  size_t n = zipFread(stream, inbuf + zs.avail_in, 1, room, in);
  zs.next_in = inbuf;
  if (n == 0) {
    inputEnded = true;
    if (in->fp && ferror(in->fp)) fail(Z_ERRNO, strerror(errno));
    return false;
  }
  zs.avail_in += static_cast<uInt>(n);
  return true;
}

int GzipReader::read(void *buffer, unsigned length) {
  if (!in) {
    fail(Z_STREAM_ERROR, "read on a closed gzip stream");
    return -1;
  }
  if (err != Z_OK && err != Z_BUF_ERROR) return -1;
  unsigned char *out = static_cast<unsigned char *>(buffer);
  unsigned done = 0;
  while (done < length && mode != END) {
    if (mode == LOOK) {
      while (zs.avail_in < 2 && refill()) {
      }
      if (err == Z_ERRNO) return -1;
      if (zs.avail_in >= 2 && zs.next_in[0] == 0x1f && zs.next_in[1] == 0x8b) {
        int rc = inflateReady ? inflateReset(&zs) : inflateInit2(&zs, 15 + 16);
        if (rc != Z_OK) {
          fail(Z_MEM_ERROR, "out of memory");
          return -1;
        }
        inflateReady = true;
        mode = INFLATE;
      } else if (firstMember) {
        mode = COPY;  // not gzip data: read it as it is
      } else {
        mode = END;  // trailing bytes after the last member
      }
      continue;
    }
    if (zs.avail_in == 0 && !refill()) {
      if (err == Z_ERRNO) return -1;
      if (mode == INFLATE) fail(Z_BUF_ERROR, "unexpected end of file");
      mode = END;
      break;
    }
    if (mode == COPY) {
      unsigned n = length - done < zs.avail_in ? length - done : zs.avail_in;
      memcpy(out + done, zs.next_in, n);
      zs.next_in += n;
      zs.avail_in -= n;
      done += n;
      continue;
    }
    zs.next_out = out + done;
    zs.avail_out = length - done;
    int rc = inflate(&zs, Z_NO_FLUSH);
    done = length - zs.avail_out;
    if (rc == Z_STREAM_END) {
      firstMember = false;
      mode = LOOK;
    } else if (rc == Z_DATA_ERROR) {
      fail(Z_DATA_ERROR, zs.msg ? zs.msg : "compressed data error");
      return -1;
    } else if (rc == Z_MEM_ERROR) {
      fail(Z_MEM_ERROR, "out of memory");
      return -1;
    } else if (rc == Z_STREAM_ERROR || rc == Z_NEED_DICT) {
      fail(Z_STREAM_ERROR, "internal error: inflate stream corrupt");
      return -1;
    }
  }
  return static_cast<int>(done);
}

void GzipReader::release() {
  if (inflateReady) inflateEnd(&zs);
  inflateReady = false;
  if (in) zipFclose(stream, in);
  in = nullptr;
}

int GzipReader::close() {
  if (!in) {
    release();
    return Z_STREAM_ERROR;
  }
  // A reader that stopped early (a tar archive ends some blocks before its member does) has not
  // reached the trailer yet: only the rest of the member shows whether the data was sound.
  int before = err;
  if (err == Z_OK && mode != COPY) {
    unsigned char scratch[4096];
    while (read(scratch, sizeof(scratch)) > 0) {
    }
  }
  // An error that a read already gave its caller is not given twice; an early end is.
  int rc = err == Z_BUF_ERROR || (before == Z_OK && err != Z_OK) ? err : Z_OK;
  release();
  return rc;
}
