/*
 * Reads the processor's identity with the CPUID instruction and lays it out in a fixed byte
 * record. Higher functions are asked for after checking that the processor reports them.
 */
#include "base/processor_info.h"

#include <cpuid.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr int kRecordSize = 82;

struct Registers { uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0; };

Registers cpuid(uint32_t function) {
  Registers r;
  __cpuid(function, r.eax, r.ebx, r.ecx, r.edx);
  return r;
}

}  // namespace

int processorInfo(void *record, int size) {
  if (size != kRecordSize || !record) return 9;
  uint8_t *out = static_cast<uint8_t *>(record);
  memset(out, 0, kRecordSize);

  Registers vendor = cpuid(0);
  // CPUID spreads the vendor text over EBX, EDX and ECX, in that order.
  memcpy(out + 0, &vendor.ebx, 4);
  memcpy(out + 4, &vendor.edx, 4);
  memcpy(out + 8, &vendor.ecx, 4);
  if (vendor.eax >= 1) {
    uint32_t signature = cpuid(1).eax;
    // A signature of 0x6FB gives stepping 11, model 15 and family 6; the extended model and family
    // fields are not added.
    out[14] = signature & 0xF;
    out[15] = (signature >> 4) & 0xF;
    out[16] = (signature >> 8) & 0xF;
  }
  uint32_t highestExtended = cpuid(0x80000000).eax;
  for (uint32_t i = 0; i < 3; i++) {
    if (highestExtended < 0x80000002 + i) break;
    Registers brand = cpuid(0x80000002 + i);
    // The three parts start at bytes 20, 36 and 52.
    uint8_t *part = out + 20 + 16 * i;
    memcpy(part + 0, &brand.eax, 4);
    memcpy(part + 4, &brand.ebx, 4);
    memcpy(part + 8, &brand.ecx, 4);
    memcpy(part + 12, &brand.edx, 4);
  }
  out[68] = 0;
  return 0;
}

bool processorHasSse2() {
#if defined(__x86_64__)
  return true;
#else
  static const bool has = cpuid(0).eax >= 1 && (cpuid(1).edx & (1u << 26)) != 0;
  return has;
#endif
}
