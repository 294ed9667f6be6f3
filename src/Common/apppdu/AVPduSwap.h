#ifndef AV_PDU_SWAP_H
#define AV_PDU_SWAP_H

// Reverses the n bytes at p on a little-endian host and leaves them on a big-endian one:
// converts between host order and the big-endian order of RTP headers.
void swap(void* p, unsigned n);

#endif
