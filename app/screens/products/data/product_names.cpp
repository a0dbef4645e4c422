/*
 * Builds the names and brands a product is shown with, from the record and from the brand list
 * held by Meta. productTitle adds variant and color to nameWithBrand, and nameWithBrand puts
 * brandOf in front of the name. brandOf and brandIdOf each try the record's own brand fields in
 * turn and end with _brandFromName, a guess from the start of the product name. Every field is
 * read through common::str, so a missing field reads as empty and never stops the chain.
 */
#include "screens/products/data/product_names.h"

#include "base/format.h"
#include "session/meta.h"

namespace products {

QString productTitle(const json::object &product)
{
    const QString base = nameWithBrand(product);
    const QString lowerBase = base.toLower();
    QStringList extras;
    // Variant and color are added only when the name with brand does not already hold them,
    // compared without case: base "Apple iPhone 15 128GB", variant "128GB" and color "Black" give
    // "Apple iPhone 15 128GB (Black)".
    for (const char *key : {"variant", "color"}) {
        const QString v = common::str(product, key);
        if (!v.isEmpty() && !lowerBase.contains(v.toLower()))
            extras << v;
    }
    if (!extras.isEmpty())
        return base + QStringLiteral(" (") + extras.join(QStringLiteral(" · ")) + u')';
    if (!base.isEmpty())
        return base;
    // With neither a name nor a brand, the record's display_name is the last choice, and it may be
    // empty too.
    return common::str(product, "display_name");
}

QString nameWithBrand(const json::object &product)
{
    const QString brand = brandOf(product);
    const QString name = common::str(product, "name");
    if (brand.isEmpty())
        return name;
    // A name that already begins with the brand, in any case, is kept as it is so the brand is not
    // doubled: brand "Samsung" and name "samsung Galaxy A15" give the name alone.
    if (name.toLower().startsWith(brand.toLower()))
        return name;
    // trimmed() drops the trailing space left when the name is empty, so a brand alone comes out
    // as just the brand.
    return (brand + u' ' + name).trimmed();
}

QString brandOf(const json::object &product)
{
    // Sources in order: a nested brand object, then brand_name when present and not null, then
    // brand as a plain string, then brand_id looked up in the brand list, then a guess from the
    // name.
    const json::value *brand = json::at(product, "brand");
    if (brand && brand->is_object())
        return common::str(brand->get_object(), "name");
    if (const json::value *bn = json::at(product, "brand_name"); bn && !bn->is_null())
        return common::str(*bn);
    if (brand && brand->is_string())
        return json::qs(brand->get_string());
    if (const json::value *id = json::at(product, "brand_id")) {
        if (auto found = common::brandById(*id))
            return common::str(*found, "name");
    }
    if (auto found = _brandFromName(product))
        return common::str(*found, "name");
    return {};
}

std::optional<json::object> _brandFromName(const json::object &product)
{
    const QString n = common::str(product, "name").toLower();
    std::optional<json::object> kept;
    qsizetype keptLength = -1;
    for (const auto &entry : Meta::brands()) {
        if (!entry.is_object())
            continue;
        const QString b = common::str(entry.get_object(), "name").toLower();
        // Empty brand names and "generic" are skipped so that they never claim a product.
        if (b.isEmpty() || b == QLatin1String("generic"))
            continue;
        // A brand matches only as the whole name or as its leading words followed by a space, so
        // "mi" does not match "mini fan". Among several matches the longest name wins. On equal
        // length the first one is kept, because the test is strictly greater.
        if (n == b || n.startsWith(b + u' ')) {
            if (b.size() > keptLength) {
                kept = entry.get_object();
                keptLength = b.size();
            }
        }
    }
    return kept;
}

json::value brandIdOf(const json::object &product)
{
    // A brand_id that is present and not null comes first, then the nested brand's id, then the id
    // of the brand guessed from the name. A guessed entry without an id also gives null.
    if (const json::value *id = json::at(product, "brand_id"); id && !id->is_null())
        return *id;
    if (const json::object *brand = json::objectAt(product, "brand")) {
        if (const json::value *id = json::at(*brand, "id"); id && !id->is_null())
            return *id;
    }
    if (auto found = _brandFromName(product)) {
        if (const json::value *id = json::at(*found, "id"))
            return *id;
    }
    return nullptr;
}

} // namespace products
