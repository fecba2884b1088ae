#pragma once
// The pretty printer's line buffer with its break and indent records.

struct PrintState {
  int placeholder = 0;
};
