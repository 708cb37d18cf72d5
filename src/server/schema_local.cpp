#include "server/schema.h"

namespace kelba::server {

// The workstation's scratch database holds work tables of reports that read
// it, each rebuilt by the window before its report runs. Nothing is kept
// there, so a table is simply made when missing.
void ensureScratchSchema(db::Connection& c) {
    // The presentados of one start per active campus (the totals report):
    // the campus's name line, the count, the start's name.
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS totalinicios (bdplan VARCHAR(100), bdpres INTEGER, bdnini VARCHAR(100))"));
    // The debtors of one group (the debtor lists): one row per student with
    // valid payments. The owed-weeks text grows with every week listed and
    // is never cut.
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS deuda_t (bdcred VARCHAR(12), bdcole INTEGER, bdnomb VARCHAR(200), "
                          "bdmodu VARCHAR(100), bddeud TEXT, bdtota INTEGER, bdusr INTEGER, bdavig INTEGER, "
                          "bdtipo VARCHAR(10))"));
}

}  // namespace kelba::server
