#pragma once
// How often a failed write of one block is tried again.
//
// The user's OK to "try again" is taken at most kWriteRetryLimit times a
// block, whatever the answers, and only once when nobody is there to answer
// (a print host, a service): such a box gives its default button, which no
// user chose, and a full disk would otherwise keep the job asking for ever.

// The retries of one block, at most.
inline constexpr int kWriteRetryLimit = 3;

// Whether the question may be asked after `retries` retries of the block.
bool MayRetryWrite(int retries);
