#pragma once
// Parents in a school's meetings go by their child's name: "一诺妈妈", "乐乐爸爸", "浩然奶奶". Such a form is a
// person's name however the child is called, and in a class chat "@陈浩然" is said to the parent whose label
// is "陈浩然爸爸".
#include <cstddef>
#include <string_view>

namespace tessaly::analysis {

// Length of the word for a parent or grandparent at text[i] ("妈妈", "爸爸", "奶奶"), 0 when none.
std::size_t parent_word_length(std::u32string_view text, std::size_t i);

// A child's name of one to four Han characters and a parent word: the whole of name.
bool parent_form(std::u32string_view name);

// The child's part of a parent form ("陈浩然" of "陈浩然爸爸"); empty when name is none.
std::u32string_view child_of(std::u32string_view name);

}  // namespace tessaly::analysis
