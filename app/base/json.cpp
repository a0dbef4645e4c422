/*
 * Bridges Boost.JSON values and Qt texts and reads server replies. Texts move between QString and
 * UTF-8. Record lookups return pointers that are null for a missing key or a wrong kind. parse
 * turns empty or malformed bytes into null, and serialize walks values itself so decimals come out
 * in plain fixed notation. unwrap, record, oneRecord and rows accept a reply that is bare or
 * wrapped under "data", and return the record or rows inside it.
 */
#include "base/json.h"

#include <charconv>
#include <cmath>

namespace json {

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

boost::json::string js(const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    return boost::json::string(std::string_view(utf8.constData(), size_t(utf8.size())));
}

std::string ss(const QString &s)
{
    return s.toStdString();
}

const value *first(const object &rec, std::initializer_list<std::string_view> keys)
{
    for (auto key : keys) {
        // Keys are tried in order and present-but-null keys are skipped: {"id": null, "code": 5}
        // with {"id", "code"} gives the code.
        if (auto it = rec.find(key); it != rec.end() && !it->value().is_null())
            return &it->value();
    }
    return nullptr;
}

const value *first(const value &rec, std::initializer_list<std::string_view> keys)
{
    if (!rec.is_object())
        return nullptr;
    return first(rec.get_object(), keys);
}

const value *at(const object &rec, std::string_view key)
{
    auto it = rec.find(key);
    // Unlike first, a key holding null still gives a pointer to that null; nullptr means only that
    // the key is absent.
    return it == rec.end() ? nullptr : &it->value();
}

const value *at(const value &rec, std::string_view key)
{
    return rec.is_object() ? at(rec.get_object(), key) : nullptr;
}

const object *objectAt(const object &rec, std::string_view key)
{
    const value *v = at(rec, key);
    // A key of the wrong kind counts as missing.
    return v && v->is_object() ? &v->get_object() : nullptr;
}

const object *objectAt(const value &rec, std::string_view key)
{
    return rec.is_object() ? objectAt(rec.get_object(), key) : nullptr;
}

const array *arrayAt(const object &rec, std::string_view key)
{
    const value *v = at(rec, key);
    return v && v->is_array() ? &v->get_array() : nullptr;
}

const array *arrayAt(const value &rec, std::string_view key)
{
    return rec.is_object() ? arrayAt(rec.get_object(), key) : nullptr;
}

QString plainNumber(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Fixed notation, shortest digits that read back the same: the largest double has 309
    // digits before the point, the smallest 324 after it.
    char buf[400];
    // Shortest fixed digits: 1250.75 gives "1250.75" and 1e20 gives "100000000000000000000". If
    // the buffer fails, "0" is returned.
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buf, res.ptr - buf);
}

static QString realText(double d)
{
    QString out = plainNumber(d);
    // 5.0 would print "5", so ".0" keeps it readable as a decimal; NaN and the infinities keep
    // their words.
    if (std::isfinite(d) && !out.contains(u'.'))
        out += QStringLiteral(".0");
    return out;
}

QString text(const value &v)
{
    switch (v.kind()) {
    case boost::json::kind::string:
        return qs(v.get_string());
    case boost::json::kind::int64:
        return QString::number(v.get_int64());
    case boost::json::kind::uint64:
        return QString::number(v.get_uint64());
    case boost::json::kind::double_:
        return realText(v.get_double());
    case boost::json::kind::bool_:
        return v.get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    case boost::json::kind::null:
        return QStringLiteral("null");
    default:
        // Objects and arrays go through this file's serialize, so their decimals are also in plain
        // notation.
        return QString::fromUtf8(json::serialize(v));
    }
}

value parse(const QByteArray &bytes)
{
    // Blank bytes and any parse error both give null, so a caller sees no difference between an
    // empty reply and a bad one.
    if (bytes.trimmed().isEmpty())
        return nullptr;
    boost::system::error_code ec;
    value v = boost::json::parse(std::string_view(bytes.constData(), size_t(bytes.size())), ec);
    if (ec)
        return nullptr;
    return v;
}

value parse(const QString &text)
{
    return parse(text.toUtf8());
}

// Boost.JSON writes decimals in exponent form (1250.75 as 1.25075E3). Amounts go to the server
// and into logs and tests as the shop writes them, so decimals are written in plain notation
// with the shortest digits that read back the same; everything else as Boost.JSON writes it.
static void write(std::string &out, const value &v)
{
    switch (v.kind()) {
    case boost::json::kind::object: {
        out += '{';
        bool first = true;
        for (const auto &kv : v.get_object()) {
            if (!first)
                out += ',';
            first = false;
            // The key is passed through a Boost string so that it gets quotes and escapes.
            out += boost::json::serialize(boost::json::string(kv.key()));
            out += ':';
            write(out, kv.value());
        }
        out += '}';
        break;
    }
    case boost::json::kind::array: {
        out += '[';
        bool first = true;
        for (const value &item : v.get_array()) {
            if (!first)
                out += ',';
            first = false;
            write(out, item);
        }
        out += ']';
        break;
    }
    case boost::json::kind::double_: {
        const double d = v.get_double();
        if (!std::isfinite(d)) {
            out += "null"; // JSON has no NaN or infinity
            break;
        }
        char buf[400];
        const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
        if (res.ec != std::errc())
            out += boost::json::serialize(v);
        else {
            // A whole decimal keeps its point, so that it reads back as a decimal.
            const std::string_view digits(buf, size_t(res.ptr - buf));
            out += digits;
            if (digits.find('.') == std::string_view::npos)
                out += ".0";
        }
        break;
    }
    default:
        out += boost::json::serialize(v);
    }
}

QByteArray serialize(const value &v)
{
    std::string s;
    write(s, v);
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Finds the decimals that write would turn into null, at any depth of objects and arrays.
bool hasNonFinite(const value &v)
{
    switch (v.kind()) {
    case boost::json::kind::double_:
        return !std::isfinite(v.get_double());
    case boost::json::kind::object:
        for (const auto &kv : v.get_object())
            if (hasNonFinite(kv.value()))
                return true;
        return false;
    case boost::json::kind::array:
        for (const value &item : v.get_array())
            if (hasNonFinite(item))
                return true;
        return false;
    default:
        return false;
    }
}

const value &unwrap(const value &reply)
{
    // Only an object under "data" is unwrapped; {"data": [...]} returns the whole reply.
    if (const value *data = at(reply, "data"); data && data->is_object())
        return *data;
    return reply;
}

object record(const value &reply)
{
    const value &v = unwrap(reply);
    // A reply that holds no object gives an empty record rather than failing.
    return v.is_object() ? v.get_object() : object{};
}

std::optional<object> oneRecord(const value &reply)
{
    const value *data = at(reply, "data");
    // Any "data" key takes the place of the reply, even one that is null or not an object, which
    // then gives nothing. An empty object gives nothing as well.
    const value &rec = data ? *data : reply;
    if (!rec.is_object() || rec.get_object().empty())
        return std::nullopt;
    return rec.get_object();
}

array rows(const value &reply)
{
    // A bare array or an array under "data" gives the rows; anything else gives none.
    if (reply.is_array())
        return reply.get_array();
    if (const array *data = arrayAt(reply, "data"))
        return *data;
    return {};
}

} // namespace json
