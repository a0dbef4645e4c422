// The support desk's plain data: status labels and empty texts, relative times, what a message
// shows of its sender and file, the new request's checks and the parts it sends.

#include "screens/support/data/ticket_data.h"
#include "screens/support/support.h"
#include "session/meta.h"
#include "testing.h"

#include <QtTest>

namespace {

// Returns the parsed object, or an empty object for any other parsed value, so data rows such as a
// bare string or number still yield something to pass to the support functions.
json::object parse(const char *text)
{
    const json::value v = json::parse(QByteArray(text));
    return v.is_object() ? v.as_object() : json::object{};
}

} // namespace

// Tests the support namespace's plain functions directly, with no screen shown, using Meta::data
// for category and priority labels.
class TestTicketData : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    // Each test function and row starts from a reset environment.
    void init() { env->reset(); }

    // An empty status stands for the "all" tab: no label, the help icon and grey. An unknown
    // status such as "on_hold" gets its label from the key, "On hold", and a lowercase empty text,
    // "No on hold tickets", with the help icon and the same grey.
    void statusLookAndEmptyText_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QString>("empty");
        QTest::newRow("all") << ""
                             << ""
                             << "help" << 0xFF6B7489u << "You have not raised any tickets";
        QTest::newRow("open") << "open"
                              << "Waiting for support"
                              << "clock" << 0xFFF08A00u << "No waiting for support tickets";
        QTest::newRow("answered") << "answered"
                                  << "Support replied"
                                  << "chat_unread" << 0xFF1749D6u << "No support replied tickets";
        QTest::newRow("closed") << "closed"
                                << "Closed"
                                << "check_circle" << 0xFF16A34Au << "No closed tickets";
        QTest::newRow("other") << "on_hold"
                               << "On hold"
                               << "help" << 0xFF6B7489u << "No on hold tickets";
    }
    void statusLookAndEmptyText()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QString, icon);
        QFETCH(uint, colour);
        QFETCH(QString, empty);
        const support::StatusLook look = support::ticketStatusLook(status);
        QCOMPARE(look.label, label);
        QCOMPARE(look.icon, icon);
        // The packed ARGB values are compared, alpha included, so a colour that is right in RGB
        // but wrong in alpha fails.
        QCOMPARE(look.colour.rgba(), QRgb(colour));
        QCOMPARE(support::emptyText(status), empty);
    }

    void relativeTime_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        // Two fixed "now" values on one day. The afternoon leaves room for same-day minutes and
        // hours, and 01:00 lets a gap of only two hours cross midnight.
        const QDateTime afternoon(QDate(2025, 3, 10), QTime(14, 0));
        const QDateTime earlyMorning(QDate(2025, 3, 10), QTime(1, 0));
        // Times in the future read as "just now", whether 30 seconds ahead or a whole day.
        QTest::newRow("30 s ahead") << afternoon << "2025-03-10T14:00:30"
                                    << "just now";
        QTest::newRow("a day ahead") << afternoon << "2025-03-11T14:00:00"
                                     << "just now";
        // 14:00:00 minus 13:59:01 is 59 seconds, under a minute, so still "just now".
        QTest::newRow("59 s ago") << afternoon << "2025-03-10T13:59:01"
                                  << "just now";
        // A space instead of "T" between date and time is accepted too.
        QTest::newRow("1 min") << afternoon << "2025-03-10 13:59:00"
                               << "1 min ago";
        QTest::newRow("59 min") << afternoon << "2025-03-10T13:01:00"
                                << "59 min ago";
        // At exactly 60 minutes the unit changes from min to h.
        QTest::newRow("60 min") << afternoon << "2025-03-10T13:00:00"
                                << "1 h ago";
        // 14:00 minus 10:01 is 3 h 59 min, and hours are truncated, so it reads "3 h ago".
        QTest::newRow("3 h 59 min") << afternoon << "2025-03-10T10:01:00"
                                    << "3 h ago";
        // 23:00 on the previous day is only 2 h before 01:00, but a previous calendar day shows
        // the date, not hours.
        QTest::newRow("2 h, previous day") << earlyMorning << "2025-03-09T23:00:00"
                                           << "09 Mar 2025";
        QTest::newRow("30 h") << afternoon << "2025-03-09T08:00:00"
                              << "09 Mar 2025";
        // A value with a date and no time still shows as a date.
        QTest::newRow("date only") << afternoon << "2025-02-01"
                                   << "01 Feb 2025";
        // Text that is not a time, and an empty string, both give an empty result.
        QTest::newRow("no time") << afternoon << "yesterday"
                                 << "";
        QTest::newRow("empty") << afternoon << ""
                               << "";
    }
    void relativeTime()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, value);
        QFETCH(QString, text);
        // now is passed in explicitly, so the results do not depend on the test machine's clock.
        QCOMPARE(support::when(json::value(json::js(value)), now), text);
    }

    void zoneTimesAreReadInLocalTime()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // A Z-suffixed UTC time five minutes before now. It must be read in local time and
        // compared with local now, so the result is "5 min ago" whatever the machine's offset.
        const QString utc =
            now.toUTC().addSecs(-5 * 60).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
        QCOMPARE(support::when(json::value(json::js(utc)), now), QStringLiteral("5 min ago"));
        // Null and a number are not text, and both give an empty string.
        QCOMPARE(support::when(nullptr, now), QString());
        QCOMPARE(support::when(json::value(12), now), QString());
    }

    // Each row gives a message's JSON, the sender shown for it, the attachment name shown, and
    // whether it counts as having an attachment.
    void messageSenderAndFile_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("has");
        // A "from" of "shop", or no "from" at all, shows "You". A "from" of "support" shows the
        // author when present.
        QTest::newRow("own, no file") << R"({"from":"shop","author":"Ravi"})"
                                      << "You"
                                      << "" << false;
        QTest::newRow("no from is own") << R"({"message":"hi"})"
                                        << "You"
                                        << "" << false;
        QTest::newRow("agent") << R"({"from":"support","author":"Ananya"})"
                               << "Ananya"
                               << "" << false;
        // A support message with no author, or a null author, falls back to the fixed support
        // name.
        QTest::newRow("no author") << R"({"from":"support"})"
                                   << "Velmora Support"
                                   << "" << false;
        QTest::newRow("null author") << R"({"from":"support","author":null})"
                                     << "Velmora Support"
                                     << "" << false;
        // An attachment object shows "name" before "original_name", and "Attachment" when it has
        // neither.
        QTest::newRow("map name") << R"({"attachment":{"name":"bill.pdf","original_name":"x"}})"
                                  << "You"
                                  << "bill.pdf" << true;
        QTest::newRow("map original") << R"({"attachment":{"original_name":"shot.png"}})"
                                      << "You"
                                      << "shot.png" << true;
        QTest::newRow("map without names") << R"({"attachment":{"size":10}})"
                                           << "You"
                                           << "Attachment" << true;
        // A text attachment shows its own text over attachment_name. Only when that text is empty
        // does attachment_name take its place.
        QTest::newRow("text") << R"({"attachment":"scan.jpg","attachment_name":"other"})"
                              << "You"
                              << "scan.jpg" << true;
        QTest::newRow("empty text, name") << R"({"attachment":"","attachment_name":"a.png"})"
                                          << "You"
                                          << "a.png" << true;
        // has_attachment true counts as an attachment with no name. The flag false, or an
        // attachment that is a number, counts as none.
        QTest::newRow("flag only") << R"({"has_attachment":true})"
                                   << "You"
                                   << "" << true;
        QTest::newRow("flag false") << R"({"has_attachment":false})"
                                    << "You"
                                    << "" << false;
        QTest::newRow("odd attachment") << R"({"attachment":5})"
                                        << "You"
                                        << "" << false;
    }
    void messageSenderAndFile()
    {
        QFETCH(QString, message);
        QFETCH(QString, sender);
        QFETCH(QString, file);
        QFETCH(bool, has);
        // The temporary QByteArray lives until the end of the full expression, so the pointer
        // stays valid for the whole parse call.
        const json::object m = parse(message.toUtf8().constData());
        QCOMPARE(support::sender(m), sender);
        QCOMPARE(support::attachmentName(m), file);
        QCOMPARE(support::hasAttachment(m), has);
    }

    // The number falls back to the id when it is null or missing, and the id may be a string. An
    // unknown category key is shown as given ("zzz"). A missing category leaves a leading
    // separator. Action is needed only when the ticket awaits the shop and is not closed. The
    // preview prefers last_message over preview.
    void ticketLines_data()
    {
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("action");
        QTest::addColumn<QString>("preview");
        QTest::newRow("full") << R"({"id":7,"number":"VS-7","category":"billing",)"
                                 R"("priority":"high","awaiting":"shop","status":"answered",)"
                                 R"("last_message":"Send a screenshot","preview":"x"})"
                              << "VS-7"
                              << "Billing & invoices  ·  Urgent priority" << true
                              << "Send a screenshot";
        QTest::newRow("no number, empty priority")
            << R"({"id":9,"number":null,"category":"billing","priority":"","preview":"p"})"
            << "9"
            << "Billing & invoices" << false << "p";
        QTest::newRow("closed waits for nobody")
            << R"({"id":3,"category":"zzz","awaiting":"shop","status":"closed"})"
            << "3"
            << "zzz" << false << "";
        QTest::newRow("no category") << R"({"id":"T-1","priority":"low"})"
                                     << "T-1"
                                     << "  ·  Low priority" << false << "";
    }
    void ticketLines()
    {
        QFETCH(QString, ticket);
        QFETCH(QString, number);
        QFETCH(QString, topic);
        QFETCH(bool, action);
        QFETCH(QString, preview);
        // Set in every row, before the ticket is read, so the topic labels come from these Meta
        // lists: "billing" → "Billing & invoices", "high" → "Urgent".
        Meta::data =
            parse(R"({"ticket_categories":[{"key":"billing","label":"Billing & invoices"}],)"
                  R"("ticket_priorities":[{"key":"low","label":"Low"},)"
                  R"({"key":"high","label":"Urgent"}]})");
        const json::object t = parse(ticket.toUtf8().constData());
        QCOMPARE(support::ticketNumber(t), number);
        QCOMPARE(support::topicLine(t), topic);
        QCOMPARE(support::actionNeeded(t), action);
        QCOMPARE(support::preview(t), preview);
    }

    // Keys absent from Meta's lists still get labels from built-in ones: category "other" →
    // "Other", priority "normal" → "Normal".
    void builtInListsWithoutMeta()
    {
        const json::object t = parse(R"({"category":"other","priority":"high"})");
        QCOMPARE(support::topicLine(t), QStringLiteral("Other  ·  Urgent priority"));
        QCOMPARE(support::priorityLabel(parse(R"({"priority":"normal"})")),
                 QStringLiteral("Normal"));
    }

    // Each row gives the field values and the keys expected to fail. The keys are listed
    // alphabetically because QMap::keys returns them sorted.
    void checks_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("failing");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << QStringList{"category", "message", "subject"};
        // The subject is trimmed before it is checked, so blanks alone fail as an empty subject.
        QTest::newRow("blank subject") << "billing"
                                       << "   "
                                       << "Printer stops" << QStringList{"subject"};
        // The message is trimmed and then needs at least five characters: "  abcd  " leaves 4 and
        // fails, " abcde " leaves 5 and passes.
        QTest::newRow("four characters") << "billing"
                                         << "Print"
                                         << "  abcd  " << QStringList{"message"};
        QTest::newRow("five characters") << "billing"
                                         << "Print"
                                         << " abcde " << QStringList{};
    }
    void checks()
    {
        QFETCH(QString, category);
        QFETCH(QString, subject);
        QFETCH(QString, message);
        QFETCH(QStringList, failing);
        support::NewTicket t;
        t.category = category;
        t.subject = subject;
        t.message = message;
        const QMap<QString, QString> errors = support::check(t);
        // A QMap keeps its keys sorted, so this comparison holds whatever order check inserts the
        // errors in.
        QCOMPARE(errors.keys(), failing);
        if (errors.contains(QStringLiteral("category")))
            QCOMPARE(errors.value("category"), QStringLiteral("Choose a topic"));
        if (errors.contains(QStringLiteral("subject")))
            QCOMPARE(errors.value("subject"), QStringLiteral("Enter a subject"));
        if (errors.contains(QStringLiteral("message")))
            QCOMPARE(errors.value("message"), QStringLiteral("Describe the issue in a few words"));
    }

    // With no priority set here, the priority part goes out as "normal". The four parts come in
    // the order subject, category, priority, message, with subject and message trimmed of
    // surrounding blanks and newlines.
    void fieldsInOrderWithNormalPriority()
    {
        support::NewTicket t;
        t.category = QStringLiteral("technical");
        t.subject = QStringLiteral("  Scanner twice ");
        t.message = QStringLiteral("\n It adds the IMEI two times \n");
        const auto parts = support::fields(t);
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0],
                 std::make_pair(QStringLiteral("subject"), QStringLiteral("Scanner twice")));
        QCOMPARE(parts[1], std::make_pair(QStringLiteral("category"), QStringLiteral("technical")));
        QCOMPARE(parts[2], std::make_pair(QStringLiteral("priority"), QStringLiteral("normal")));
        QCOMPARE(parts[3], std::make_pair(QStringLiteral("message"),
                                          QStringLiteral("It adds the IMEI two times")));
    }

    void ticketReplyIsUnwrapped()
    {
        // The reply is unwrapped only when "data" holds an object. When "data" is an array, the
        // whole reply is returned as it was.
        QCOMPARE(support::ticketOf(json::parse(QByteArray(R"({"data":{"id":1}})"))),
                 json::value(json::object{{"id", 1}}));
        QCOMPARE(support::ticketOf(json::parse(QByteArray(R"({"data":[1],"id":2})"))),
                 json::parse(QByteArray(R"({"data":[1],"id":2})")));
        // Only object entries count as messages: two of these four. A "messages" value that is not
        // an array gives an empty list.
        const json::object t = parse(R"({"messages":[{"id":1},"x",null,{"id":2}]})");
        QCOMPARE(support::messagesOf(t).size(), 2);
        QVERIFY(support::messagesOf(parse(R"({"messages":"none"})")).isEmpty());
    }

    // A PDF is recognised by its final extension, in any case. ".pdf" in the middle of a name does
    // not count, and neither does an empty name.
    void pdfNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("lower") << "bill.pdf" << true;
        QTest::newRow("upper") << "BILL.PDF" << true;
        QTest::newRow("image") << "bill.png" << false;
        QTest::newRow("inside") << "bill.pdf.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void pdfNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, pdf);
        QCOMPARE(support::isPdfName(name), pdf);
    }
};

// moc output for the Q_OBJECT class defined in this .cpp has to be included here.
QTEST_MAIN(TestTicketData)
#include "tst_ticket_data.moc"
