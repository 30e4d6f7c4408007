#include "article/unscramble_line.h"

#include "article/scramble_key.h"

pc::PString<80> UnscrambleLine(const pc::PString<255>& stored) {
  pc::PString<80> plain;
  const std::size_t n = stored.length;
  for (std::size_t i = 1; i <= n; ++i)
    plain.Append(static_cast<char>(stored.At(n + 1 - i) ^ ScrambleKey));  // past 80 characters Append cuts
  return plain;
}
