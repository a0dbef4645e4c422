#pragma once
// The reports the program knows by name, and the list of reports the server offers. Each report
// is read from GET /reports/<key>; the catalogue gives the known keys their title, subtitle,
// description, icon and accent, and a key the catalogue lacks is shown under the server's label.

#include <QList>
#include <QString>
#include <optional>

// The report's accent, a name the screens turn into a colour of the theme.
enum class ReportAccent { Brand, Violet, Teal, Green, Navy, Orange };

struct ReportInfo {
    QString key;         // the last segment of the request path
    QString title;       // app-bar title, name in the hub, document title
    QString subtitle;    // the line under the name in the hub
    QString description; // what the figures mean, in the view's header panel
    QString icon;        // a name of the program's icon set
    ReportAccent accent = ReportAccent::Navy;

    bool operator==(const ReportInfo &) const = default;
};

namespace reports {

// The catalogue entry whose key equals the text exactly; nullopt for any other key.
std::optional<ReportInfo> reportInfo(const QString &key);
// The whole catalogue in its order.
const QList<ReportInfo> &catalogue();

// The reports the server lists in the lookups' report tabs, in their order: the catalogue's
// entry for a known key (never the server's label), else an entry under the server's label.
QList<ReportInfo> reportList();

} // namespace reports
