#pragma once
// Lenient access to server records. Records are boost::json objects so that key order and the
// difference between 18 and 18.0 survive; every reader here tolerates missing keys and odd types.

#include <QByteArray>
#include <QString>
#include <boost/json.hpp>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace json {

using value = boost::json::value;
using object = boost::json::object;
using array = boost::json::array;

// UTF-8 conversions between Qt text and JSON text.
QString qs(std::string_view s);
boost::json::string js(const QString &s);
std::string ss(const QString &s);

// The first key whose member is present and not null, or nullptr. A value of 0, false or ""
// still wins: only absence and null fall through.
const value *first(const object &rec, std::initializer_list<std::string_view> keys);
const value *first(const value &rec, std::initializer_list<std::string_view> keys);

// The member, or nullptr when rec is not an object or lacks the key.
const value *at(const value &rec, std::string_view key);
const value *at(const object &rec, std::string_view key);

// The member when it is an object/array, else nullptr.
const object *objectAt(const value &rec, std::string_view key);
const object *objectAt(const object &rec, std::string_view key);
const array *arrayAt(const value &rec, std::string_view key);
const array *arrayAt(const object &rec, std::string_view key);

// The text form of a value: strings as they are, integers as digits, reals in their shortest
// plain decimal form with at least one decimal ("18.0", "2.5", "100000.0", "0.0000001"; never
// in exponent form), booleans as "true"/"false", null as "null", objects and arrays as JSON text.
QString text(const value &v);
// The shortest plain decimal that reads back as the number, never in exponent form: "100000",
// "123456789.5", "0.0000001"; "NaN", "Infinity" and "-Infinity" for those.
QString plainNumber(double d);

// Parses JSON text; null for empty or malformed input (never throws).
value parse(const QByteArray &bytes);
value parse(const QString &text);
QByteArray serialize(const value &v);
// True when a real anywhere inside is NaN or infinite: JSON has no way to write it.
bool hasNonFinite(const value &v);

// A single-record reply: its "data" when that is an object, else the reply itself.
const value &unwrap(const value &reply);
// The record of a reply as an object (empty when the reply holds none).
object record(const value &reply);
// The one record a reply to a read brings: its "data" when it has that member, else the reply
// itself; nothing when that is no object or an empty one (null, a list, {}, {"data": null},
// {"data": {}}). A reply like that is no record, and a screen that took it for one would show
// or build on blanks.
std::optional<object> oneRecord(const value &reply);
// The rows of a list reply: a bare array, or "data" of an object; other values give no rows.
array rows(const value &reply);

} // namespace json
