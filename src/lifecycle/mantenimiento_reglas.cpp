/*
 * Pure functions for the weekly maintenance rules: weeks owed, the programme a student is tallied
 * in, the reset band, the drop for debt, and the balance row's tallies, plus the older window's
 * simpler variants. SemanasAdeudadas builds on SemanasAdeudadasPorAnio, and MesesAdeudados reuses
 * SemanasAdeudadas with months in place of weeks. ClasificarPrograma falls back to
 * ProgramaPorCarrera. A balance row is filled by calling SumarAlumno for each student, then
 * AplicarConteos once, because AplicarConteos derives bdalta from the tallies.
 * FilaBalance::columnas and FilaBalance::valores must list the same 44 fields in the same order.
 */
#include "lifecycle/mantenimiento_reglas.h"

#include "tuition/cobros.h"

namespace kelba::lifecycle {

int SemanasAdeudadasPorAnio(int anioPago, int semanaPago, int anio, int ultimaSemanaAnioAnterior, int semana) {
    // Two or more years back counts as a flat 50. Example: anio 2024 and a payment in 2022 give
    // 50.
    if (anioPago < anio - 1) return 50;
    // Example: U = 52, wL = 50, S = 3 gives (52 - 50) + 3 = 5 weeks owed.
    if (anioPago == anio - 1) return (ultimaSemanaAnioAnterior - semanaPago) + semana;
    // This goes negative when paid ahead. Example: S = 10, wL = 12 gives -2.
    if (anioPago == anio) return semana - semanaPago;
    return 0;
}

std::optional<int> SemanasAdeudadas(const UltimoPago& pago, int plantel, const SemanaMantenimiento& s,
                                    int ultimaSemanaAnioAnterior) {
    if (!pago.anio) return std::nullopt;
    const int yL = *pago.anio;
    int a = SemanasAdeudadasPorAnio(yL, pago.semana, s.anio, ultimaSemanaAnioAnterior, s.semana);
    // A payment in a later year returns 0 straight away, so neither the campus-3 rule nor the
    // week-53 rule can change it.
    if (yL > s.anio) return a;
    // Campus 3 sells early weeks with a validity date: the date, not the
    // week number, says whether they still run.
    if (plantel == 3 && pago.semana <= 12 && pago.vigencia.isValid()) {
        // Example: a validity date 20 days before the working date gives 1 week owed; 45 days
        // before gives 2.
        if (pago.vigencia >= s.fecha)
            a = 0;
        else
            a = pago.vigencia.daysTo(s.fecha) <= 30 ? 1 : 2;
    }
    // A year with a week 53: paying up to week 52 does not cover it.
    if (yL == s.anio && a <= 0 && SemanaAnteriorCuenta(s) && pago.semanaAnterior < s.semana) a = 1;
    return a;
}

std::optional<int> MesesAdeudados(const UltimoPago& pago, int plantel, const SemanaMantenimiento& s,
                                  int ultimoMesAnioAnterior) {
    // A zero month means no monthly calendar holds the date, so the student is left as he is.
    if (s.mes <= 0) return std::nullopt;
    SemanaMantenimiento enMeses = s;
    // The month stands in for the week, so the same year cases, and the campus-3 rule, apply with
    // the previous year's last month playing U.
    enMeses.semana = s.mes;
    return SemanasAdeudadas(pago, plantel, enMeses, ultimoMesAnioAnterior);
}

bool SemanaAnteriorCuenta(const SemanaMantenimiento& s) { return s.semana >= 53; }

Programa ProgramaPorCarrera(int bdcarr, int bdCarrBeza) {
    // The chef test comes first, so bdcarr 50 or more is chef even when bdCarrBeza falls in
    // 30..35.
    if (bdcarr >= 50) return Programa::Chef;
    if ((bdCarrBeza >= 30 && bdCarrBeza <= 35) || (bdcarr >= 30 && bdcarr <= 35)) return Programa::Belleza;
    return Programa::Computacion;
}

Programa ClasificarPrograma(const QDate& bdfalt, Registro registro, const UltimoPago& pago, int bdcarr, int bdCarrBeza) {
    static const QDate kRegistros(2007, 1, 1);
    // A null enrolment date skips this test and classifies by the registers.
    if (bdfalt.isValid() && bdfalt < kRegistros) return ProgramaPorCarrera(bdcarr, bdCarrBeza);
    switch (registro) {
    case Registro::Computacion: return Programa::Computacion;
    case Registro::Belleza: return Programa::Belleza;
    case Registro::Chef: return Programa::Chef;
    case Registro::Ninguno: break;
    }
    // Example: n = 2 with a code other than CPCI falls back to career codes. With n <= 1 or a CPCI
    // code the result is Ninguno, which SumarAlumno leaves out.
    if (pago.codigo != tuition::codigo::CPCI && pago.n > 1) return ProgramaPorCarrera(bdcarr, bdCarrBeza);
    return Programa::Ninguno;
}

// Example: with T = 10, A from 7 to 11 is in the band.
bool EnBandaReinicio(int adeudo, int umbral) { return adeudo >= umbral - 3 && adeudo <= umbral + 1; }

bool BajaPorAdeudo(int adeudo, int umbral, const UltimoPago& pago) {
    // Example: with T = 10 and A = 12, a single payment drops the student, but two payments with a
    // non-CPCI last one do not.
    return adeudo >= umbral + 2 && (pago.codigo == tuition::codigo::CPCI || pago.n <= 1);
}

// ---- balance row ---------------------------------------------------------

const QStringList& FilaBalance::columnas() {
    // Built once. Its order must match valores() and the insert's values.
    static const QStringList c{
        QStringLiteral("bdplan"),       QStringLiteral("bdsema"),         QStringLiteral("bdavig"),
        QStringLiteral("bdalta"),       QStringLiteral("bdinsc"),         QStringLiteral("bdrein"),
        QStringLiteral("bdegre"),       QStringLiteral("bdegreBeza"),     QStringLiteral("bdegreComp"),
        QStringLiteral("bdbvol"),       QStringLiteral("bdbad"),          QStringLiteral("bdbad2"),
        QStringLiteral("bdcorr"),       QStringLiteral("bdcole"),         QStringLiteral("bdimpo"),
        QStringLiteral("bdjust"),       QStringLiteral("bddeu1"),         QStringLiteral("bddeu2"),
        QStringLiteral("bddeu3"),       QStringLiteral("bdCorriBeza"),    QStringLiteral("bdAltBeza"),
        QStringLiteral("bdDeudBeza1"),  QStringLiteral("bdDeudBeza2"),    QStringLiteral("bdDeudBeza3"),
        QStringLiteral("bdBajVolBeza"), QStringLiteral("bdBajAdeuBeza"),  QStringLiteral("bdAltComp"),
        QStringLiteral("bdCorriComp"),  QStringLiteral("bdDeudComp1"),    QStringLiteral("bdDeudComp2"),
        QStringLiteral("bdDeudComp3"),  QStringLiteral("bdBajVolComp"),   QStringLiteral("bdBajAdeuComp"),
        QStringLiteral("bdBajVolProm"), QStringLiteral("bdBajVolPromBeza"), QStringLiteral("bdBajVolPromComp"),
        QStringLiteral("bdAltChef"),    QStringLiteral("bdCorriChef"),    QStringLiteral("bdDeudChef1"),
        QStringLiteral("bdDeudChef2"),  QStringLiteral("bdDeudChef3"),    QStringLiteral("bdBajVolChef"),
        QStringLiteral("bdBajVolPromChef"), QStringLiteral("bdegreChef"),
    };
    return c;
}

QVariantList FilaBalance::valores() const {
    return {bdplan,        bdsema,        bdavig,           bdalta,           bdinsc,        bdrein,
            bdegre,        bdegreBeza,    bdegreComp,       bdbvol,           bdbad,         bdbad2,
            bdcorr,        bdcole,        bdimpo.decimal(), bdjust,           bddeu1,        bddeu2,
            bddeu3,        bdCorriBeza,   bdAltBeza,        bdDeudBeza1,      bdDeudBeza2,   bdDeudBeza3,
            bdBajVolBeza,  bdBajAdeuBeza, bdAltComp,        bdCorriComp,      bdDeudComp1,   bdDeudComp2,
            bdDeudComp3,   bdBajVolComp,  bdBajAdeuComp,    bdBajVolProm,     bdBajVolPromBeza, bdBajVolPromComp,
            bdAltChef,     bdCorriChef,   bdDeudChef1,      bdDeudChef2,      bdDeudChef3,   bdBajVolChef,
            bdBajVolPromChef, bdegreChef};
}

void SumarAlumno(FilaBalance& f, Programa programa, int a) {
    // Students owing more than 15 weeks are not counted at all, not even in the programme's alta
    // column.
    if (programa == Programa::Ninguno || a > 15) return;
    struct Columnas {
        int& alta;
        int& corriente;
        int& deuda1;
        int& deuda2;
        int& deuda3;
    };
    // References into the row, so the increments below land in the chosen programme's columns. Any
    // programme other than beauty or chef goes to computing.
    Columnas p = programa == Programa::Belleza
                     ? Columnas{f.bdAltBeza, f.bdCorriBeza, f.bdDeudBeza1, f.bdDeudBeza2, f.bdDeudBeza3}
                 : programa == Programa::Chef
                     ? Columnas{f.bdAltChef, f.bdCorriChef, f.bdDeudChef1, f.bdDeudChef2, f.bdDeudChef3}
                     : Columnas{f.bdAltComp, f.bdCorriComp, f.bdDeudComp1, f.bdDeudComp2, f.bdDeudComp3};
    // Every tallied student counts in alta, whatever his debt. AplicarConteos sums the three alta
    // columns into bdalta.
    ++p.alta;
    if (a <= 0) {
        ++f.bdcorr;
        ++p.corriente;
    } else if (a == 1) {
        ++f.bddeu1;
        ++p.deuda1;
    } else if (a == 2) {
        ++f.bddeu2;
        ++p.deuda2;
    } else {
        ++f.bddeu3;
        ++p.deuda3;
    }
}

void AplicarConteos(FilaBalance& f, const ConteosSemana& c) {
    f.bdinsc = c.inscritos;
    f.bdrein = c.reingresos;
    f.bdegre = c.egresados;
    f.bdegreBeza = c.egresadosBeza;
    f.bdbvol = c.bajasVol;
    f.bdBajVolBeza = c.bajasVolBeza;
    f.bdBajVolChef = c.bajasVolChef;
    f.bdBajVolProm = c.bajasVolProm;
    f.bdBajVolPromBeza = c.bajasVolPromBeza;
    f.bdBajVolPromChef = c.bajasVolPromChef;
    f.bdcole = c.colegiaturas;
    f.bdimpo = c.importe;
    f.bdjust = c.justificadas;
    // Computing is whatever the other programmes leave. Example: bdbvol 10, beauty 3, chef 2 gives
    // computing 5.
    f.bdegreComp = f.bdegre - f.bdegreBeza;
    f.bdBajVolComp = f.bdbvol - f.bdBajVolBeza - f.bdBajVolChef;
    f.bdBajVolPromComp = f.bdBajVolProm - f.bdBajVolPromBeza - f.bdBajVolPromChef;
    f.bdalta = f.bdAltComp + f.bdAltBeza + f.bdAltChef;
}

// ---- older window --------------------------------------------------------

std::optional<int> SemanasAdeudadasAnterior(const UltimoPago& pago, int anio, int ultimaSemanaAnioAnterior, int semana) {
    if (!pago.anio) return std::nullopt;
    return SemanasAdeudadasPorAnio(*pago.anio, pago.semana, anio, ultimaSemanaAnioAnterior, semana);
}

bool CuentaEnDeudaAnterior(const UltimoPago& pago) { return pago.n >= 2 && pago.codigo != tuition::codigo::CPCI; }

int TallyDeudaAnterior(int a) {
    // Example: a = 4 maps to tally 2. a = 5, or a <= 0, gives -1 and no tally.
    if (a == 1) return 0;
    if (a == 2) return 1;
    if (a == 3 || a == 4) return 2;
    return -1;
}

// Unlike BajaPorAdeudo, the number of payments and the code of the last one do not matter here.
bool BajaAnterior(int adeudo, int umbral) { return adeudo >= umbral + 2; }

bool AlCorrienteAnterior(const UltimoPago& pago, int anioBalance, int semana) {
    if (!pago.anio) return false;
    // Example: with balance year 2024 and S = 10, a payment in 2024 week 10 is up to date, while
    // one in 2023 week 52 is not.
    return *pago.anio > anioBalance || (*pago.anio == anioBalance && pago.semana >= semana);
}

}  // namespace kelba::lifecycle
