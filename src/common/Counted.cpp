/*
 * Builds count phrases: OthersDoToo puts "other " before both nouns, lets Counted choose between
 * them, and picks its verb by the same n == 1 test.
 */
#include "common/Counted.h"

namespace ebook {

std::string Counted(std::size_t n, std::string_view one, std::string_view many) {
  // Zero takes the plural, as in "0 pages".
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string OthersDoToo(std::size_t n, std::string_view one, std::string_view many) {
  if (n == 0) return {};
  return " (" +
         Counted(n, std::string("other ") + std::string(one),
                 std::string("other ") + std::string(many)) +
         (n == 1 ? " does too)" : " do too)");
}

}  // namespace ebook
