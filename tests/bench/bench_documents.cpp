// Times the documents: a 14-line A4 invoice, a 200-line invoice over several pages, a thermal
// receipt and a report of 5,000 rows. Not part of the test run.

#include "invoice/invoice_pdf.h"
#include "report/report_pdf.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <qcoro/qcorotask.h>

namespace {

json::object shop()
{
    return json::object{{"shop_name", "Sai Mobile Point"},
                        {"address", "Laxmi Road"},
                        {"city", "Pune"},
                        {"pincode", "411002"},
                        {"state_code", "27"},
                        {"mobile", "9876543210"},
                        {"gstin", "27AAKFS4821M1Z3"},
                        {"upi_id", "saimobilepoint@okicici"},
                        {"bank_details", "HDFC Bank A/c 50200012345678"},
                        {"invoice_terms", "Goods once sold will not be taken back."}};
}

json::object bill(int lines)
{
    json::array items;
    for (int i = 0; i < lines; ++i)
        items.push_back(json::object{
            {"product", json::object{{"name", "Galaxy A15 5G"},
                                     {"brand", json::object{{"name", "Samsung"}}},
                                     {"variant", "6GB/128GB"},
                                     {"color", "Blue Black"}}},
            {"imei", json::object{{"imei1", "3548120000" + std::to_string(10000 + i)}}},
            {"hsn", "85171300"},
            {"gst_percent", 18},
            {"qty", 1},
            {"rate", 17999},
            {"taxable", 15253.39},
            {"cgst", 1372.81},
            {"sgst", 1372.80},
            {"total", 17999}});
    return json::object{
        {"invoice_no", "SMP/24-25/1190"},
        {"invoice_date", "2024-11-20"},
        {"customer", json::object{{"name", "Shree Ganesh Telecom"}, {"address", "Panaji, Goa"}}},
        {"items", items},
        {"taxable", 15253.39 * lines},
        {"cgst", 1372.81 * lines},
        {"sgst", 1372.80 * lines},
        {"total", 17999.0 * lines},
        {"paid", 0},
        {"due", 17999.0 * lines},
        {"payments", json::array{}}};
}

json::object report(int rows)
{
    json::array list;
    for (int i = 0; i < rows; ++i)
        list.push_back(json::object{{"id", i},
                                    {"invoice_no", "SMP/24-25/" + std::to_string(1000 + i)},
                                    {"invoice_date", "2024-11-05"},
                                    {"customer", "Walk-in"},
                                    {"taxable", 15253.39},
                                    {"gst", 2745.61},
                                    {"total", 17999},
                                    {"due", 0},
                                    {"status", "paid"}});
    return json::object{
        {"summary", json::array{json::object{{"label", "Total sales"}, {"value", 17999.0 * rows}}}},
        {"payment_modes", json::object{{"cash", 1000}, {"upi", 2000}}},
        {"rows", list}};
}

template <typename F> void time(const char *name, F &&build)
{
    QElapsedTimer clock;
    clock.start();
    const QByteArray bytes = build();
    QTextStream(stdout) << name << ": " << clock.elapsed() << " ms, " << bytes.size() / 1024
                        << " KiB\n";
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_documents"));
    InvoicePdf::_fonts(); // the fonts load once per run; time the documents, not that
    time("A4 invoice, 14 lines",
         [] { return QCoro::waitFor(InvoicePdf::build(bill(14), shop())); });
    time("A4 invoice, 200 lines",
         [] { return QCoro::waitFor(InvoicePdf::build(bill(200), shop())); });
    time("Thermal receipt, 3 lines",
         [] { return QCoro::waitFor(InvoicePdf::buildThermal(bill(3), shop())); });
    time("Report, 5,000 rows", [] {
        return ReportPdf::render(report(5000), QDate(2024, 11, 1), QDate(2024, 11, 30), shop(),
                                 QStringLiteral("Sales Register"));
    });
    return 0;
}
