#pragma once
// JSON text of an answer. Boost.JSON writes every real in exponent form (0.95 as "9.5E-1"); people read these
// answers too, so reals are written in their shortest plain form, and everything else as Boost.JSON writes it.
#include <boost/json/value.hpp>
#include <string>

namespace tessaly::api {

std::string json_text(const boost::json::value& value);
// The shortest text that reads back as exactly v: 0.95 -> "0.95", 1.0 -> "1". Non-finite values give "null".
std::string number_text(double v);

}  // namespace tessaly::api
