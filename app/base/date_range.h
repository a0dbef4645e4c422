#pragma once
// A period of two whole dates, both included. Sent as the query values "from" and "to".

#include "base/format.h"
#include "base/json.h"

#include <QDate>

struct DateRange {
    QDate start;
    QDate end;

    bool operator==(const DateRange &o) const { return start == o.start && end == o.end; }
    bool operator!=(const DateRange &o) const { return !(*this == o); }

    // {"from": "yyyy-MM-dd", "to": "yyyy-MM-dd"}
    json::object query() const
    {
        return json::object{{"from", json::js(common::ymd(start))},
                            {"to", json::js(common::ymd(end))}};
    }
};
