/*
 * Checks that the link between a field and its catalogue is kept on both sides. Setting a
 * catalogue enters the field in that catalogue's list and takes it out of the previous one, and
 * destroying either side clears the other. A change of variables then travels along this list to
 * the formula fields and their record.
 */
#include "FieldTestDoubles.h"
#include "RecordTestDoubles.h"
#include "TestSupport.h"

#include "catalogue/variables/VarCat.h"

#include <memory>

namespace {

// Fields bound to catalogues and to catalogues of user variables.
class FieldCoreTest : public ::testing::Test, protected TExampleModule {
protected:

    // Must stay declared before A, whose initializer uses it.
    TQXDBRecord *Data = NewRecord(QStringLiteral("R_Data"));
    TTestTextField *A = Add<TTestTextField>(Data, QStringLiteral("PF_A"));
};

TEST_F(FieldCoreTest, CatalogueBindingFollowsBothSides)
{
    TCat products;
    TVarCat variables;
    TTestControl control;
    control.SetQXField(A);
    A->SetCat(&products);
    // Binding the same catalogue again changes nothing: the field is listed once and the control
    // is told once.
    A->SetCat(&products);
    EXPECT_EQ(products.UserFields(), QList<QObject *>({A}));
    EXPECT_EQ(control.Settings, 1);
    EXPECT_EQ(A->GetVarCat(), nullptr);
    EXPECT_EQ(A->property("Cat").value<QObject *>(), &products);

    A->SetCat(&variables);
    EXPECT_TRUE(products.UserFields().isEmpty());
    EXPECT_EQ(variables.UserFields(), QList<QObject *>({A}));
    EXPECT_EQ(A->GetVarCat(), &variables);
    EXPECT_EQ(A->GetEffectiveCat(), &variables);
    A->SetCat(nullptr);
    EXPECT_TRUE(variables.UserFields().isEmpty());

    // A freed catalogue leaves its fields without catalogue; a freed field leaves the catalogue.
    auto temporary = std::make_unique<TCat>();
    TTestTextField second(Module.get());
    A->SetCat(temporary.get());
    second.SetCat(temporary.get());
    temporary.reset();
    EXPECT_EQ(A->Cat(), nullptr);
    EXPECT_EQ(second.Cat(), nullptr);
    {
        TTestTextField shortLived;
        shortLived.SetCat(&products);
    }
    EXPECT_TRUE(products.UserFields().isEmpty());
}

TEST_F(FieldCoreTest, ChangedVariablesRecalculateFormulasAndTellEachRecordOnce)
{
    TVarCat variables;
    auto *b = new TTestTextField(Module.get());
    b->setObjectName(QStringLiteral("PF_B"));
    b->SetRecord(Data);
    // Has no record and no formula, so it is bound but not recalculated.
    TTestTextField plain(Module.get());
    for (TTestTextField *f : {A, b, &plain})
        f->SetCat(&variables);
    A->Formula = true;
    b->Formula = true;
    QList<TFieldCatalogue *> told;
    Data->OnVarCatModify = [&](TCustomQXDBRecord *, TFieldCatalogue *cat) { told << cat; };
    variables.VariablesChanged();
    EXPECT_EQ(A->Recalculations, 1);
    EXPECT_EQ(b->Recalculations, 1);
    EXPECT_EQ(plain.Recalculations, 0);
    // A and b share one record, which hears of the change once and not once per field.
    EXPECT_EQ(told, QList<TFieldCatalogue *>({&variables}));
}

} // namespace
