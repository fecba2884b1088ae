#pragma once
// Working state of the accessibility checker, cleared at every run.

struct AccessState {
  int level = 0;
};
