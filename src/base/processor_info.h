#pragma once

// Fills the 82-byte processor record: bytes 0-11 the vendor text (byte 12 zero), 14 stepping,
// 15 model, 16 family, 20-67 the brand text (byte 68 zero), all others zero. 0, or 9 for any
// other size (nothing written).
int processorInfo(void *record, int size);

// Whether the processor has the SSE2 vector instructions (always, on x86-64).
bool processorHasSse2();
