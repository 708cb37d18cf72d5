#pragma once
// A database test that runs the built kelba-admin on a database it makes
// itself (no schema made ahead): the tool must be there.
#include "support/dbtest.h"
#include "support/kelba_admin.h"

namespace kelba::test {

class AdminTest : public DbTest {
protected:
    bool createSchema() const override { return false; }
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_FALSE(programaAdmin().isEmpty()) << "build kelba-admin first";
    }
};

}  // namespace kelba::test
