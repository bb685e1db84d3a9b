// Find over every page of the two viewers, as the find bar runs it: each
// page read by the viewer's rules, searched, and the hits listed in the
// bar's list. Two installations: the shipped example (42 small pages) and
// 42 pages of 256 KiB to 1 MiB each, whose times must grow in step with the
// bytes. Beside them, the bare reading of the same pages. CPU time is
// reported: the machine is shared.

#include "data/Station.h"
#include "files/PageFile.h"
#include "files/PageSet.h"
#include "texts/DescriptionsWindow.h"
#include "texts/FindBar.h"
#include "texts/PageSearch.h"
#include "texts/TechDataWindow.h"
#include "texts/TextMatch.h"
#include "ui/PrinterModule.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The pages of both viewers, in tab order.
std::vector<texts::PageSearch::Page> allPages()
{
    std::vector<texts::PageSearch::Page> pages;
    for (const files::PageSet& set : {files::PageSet::descriptions(), files::PageSet::technicalData()}) {
        for (const QString& tab : files::PageSet::tabCaptions())
            pages.push_back({tab, set.fileOfTab(tab)});
    }
    return pages;
}

// Lines of a technical page in Windows-1250, a hit every 400 lines or so.
QByteArray largePage(qsizetype bytes, int seed)
{
    const QByteArray lines[] = {
        "Odbiornik MER 111401/3 wsp\xf3\xb3pracuje z przeka\x9fnikiem JRV 10207.\r\n",
        "Cz\xea"
        "stotliwo\x9c\xe6 2170 Hz, kod 21, klasa SOT-21, kolor czerwony.\r\n",
        "Nadajnik EOT-9 z ko\xf1"
        "cow\xb9 cyfr\xb9 0 ma moc jak EOT-1 lub EOT-7.\r\n",
        "D\xb3ugo\x9c\xe6 odcinka izolowanego nie przekracza 800 m.\r\n",
    };
    QByteArray page;
    page.reserve(bytes + 100);
    for (int i = seed; page.size() < bytes; ++i)
        page += i % 397 == 0 ? QByteArray("Kolor p\xb3yty: \xbf\xf3\xb3ty.\r\n") : lines[i % 4];
    return page;
}

class LargeStation {
public:
    explicit LargeStation(qsizetype bytesPerPage)
    {
        int seed = 0;
        for (const texts::PageSearch::Page& page : allPages()) {
            QFile f(dir_.filePath(page.fileName));
            f.open(QIODevice::WriteOnly);
            f.write(largePage(bytesPerPage, seed++));
        }
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// The station folder of one benchmark.
struct InFolder {
    explicit InFolder(const QString& dir) : station(dir, data::FileSystem::standard()) { }
    data::Station station;
};

QString shippedStation()
{
    return QStringLiteral(OBW_SOURCE_DIR "/station");
}

const char* const queries[] = {"zolty", "EOT", "a"};

// The viewers are only searched here, never printed from.
ui::PrinterModule noPrinters()
{
    return ui::PrinterModule({});
}

// Both viewers' find bars: every page searched and the list filled.
void BM_FindShipped(benchmark::State& state)
{
    InFolder here(shippedStation());
    texts::DescriptionsWindow descriptions(here.station, noPrinters());
    texts::TechDataWindow techData(here.station, noPrinters());
    const QString query = QString::fromLatin1(queries[state.range(0)]);
    texts::FindBar* bars[] = {descriptions.findChild<texts::FindBar*>(), techData.findChild<texts::FindBar*>()};
    for (texts::FindBar* bar : bars)
        bar->findChild<QLineEdit*>(QStringLiteral("findEdit"))->setText(query);
    qsizetype listed = 0;
    for (auto _ : state) {
        listed = 0;
        for (texts::FindBar* bar : bars) {
            bar->searchAllPages();
            listed += qsizetype(bar->rows().size());
        }
    }
    state.SetLabel(QStringLiteral("\"%1\", %2 rows").arg(query).arg(listed).toStdString());
}

void BM_ReadShipped(benchmark::State& state)
{
    InFolder here(shippedStation());
    const auto pages = allPages();
    for (auto _ : state) {
        for (const auto& page : pages)
            files::PageFile::load(here.station, page.fileName,
                                  [](const QStringList& lines) { benchmark::DoNotOptimize(lines.size()); });
    }
}

void BM_SearchLarge(benchmark::State& state)
{
    const LargeStation station(state.range(0) * 1024);
    InFolder here(station.path());
    const auto pages = allPages();
    const texts::TextMatch match(QStringLiteral("zolty"));
    qsizetype hits = 0;
    for (auto _ : state)
        hits = texts::PageSearch::search(match, pages, texts::FindBar::listLimit,
                                         [&here](const QString& name, const files::PageFile::LinesSink& sink) {
                                             files::PageFile::load(here.station, name, sink);
                                         })
                   .hits;
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * qsizetype(pages.size()));
    state.SetComplexityN(state.range(0));
    state.SetLabel(QStringLiteral("%1 hits").arg(hits).toStdString());
}

void BM_ReadLarge(benchmark::State& state)
{
    const LargeStation station(state.range(0) * 1024);
    InFolder here(station.path());
    const auto pages = allPages();
    for (auto _ : state) {
        for (const auto& page : pages)
            files::PageFile::load(here.station, page.fileName,
                                  [](const QStringList& lines) { benchmark::DoNotOptimize(lines.size()); });
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * qsizetype(pages.size()));
}

// The whole of it at 1 MiB a page, through the bars and their lists.
void BM_FindLarge(benchmark::State& state)
{
    const LargeStation station(1024 * 1024);
    InFolder here(station.path());
    texts::DescriptionsWindow descriptions(here.station, noPrinters());
    texts::TechDataWindow techData(here.station, noPrinters());
    texts::FindBar* bars[] = {descriptions.findChild<texts::FindBar*>(), techData.findChild<texts::FindBar*>()};
    for (texts::FindBar* bar : bars)
        bar->findChild<QLineEdit*>(QStringLiteral("findEdit"))->setText(QString::fromLatin1(queries[state.range(0)]));
    qsizetype listed = 0;
    for (auto _ : state) {
        listed = 0;
        for (texts::FindBar* bar : bars) {
            bar->searchAllPages();
            listed += qsizetype(bar->rows().size());
        }
    }
    state.SetLabel(
        QStringLiteral("\"%1\", %2 rows").arg(QString::fromLatin1(queries[state.range(0)])).arg(listed).toStdString());
}

} // namespace

BENCHMARK(BM_FindShipped)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ReadShipped)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SearchLarge)
    ->RangeMultiplier(2)
    ->Range(256, 1024)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_ReadLarge)->Arg(1024)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FindLarge)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
