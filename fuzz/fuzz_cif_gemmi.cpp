// Completes CIF texts and asks gemmi, an independent CIF reader, what came out. For a text that
// gemmi reads and whose first atom-site items are a loop with label and type-symbol columns, a
// completion that reports success must give a text gemmi reads too, with the same blocks, cell,
// symmetry and sites (labels, coordinates, occupancies; only the sites the table knows), each
// site's type symbol the table's, and each symbol with its oxidation number. A refusal writes
// nothing. The input is the table text, a NUL byte, then the CIF text.
// Build and run: see fuzz/CMakeLists.txt.
#include "cifrewrite.h"
#include "numbertext.h"
#include "oxidationtable.h"
#include "require.h"

#include <gemmi/cif.hpp>

#include <cstdint>
#include <cstring>

namespace cif = gemmi::cif;

namespace {
bool read(const QString &text, cif::Document &doc)
{
    const QByteArray bytes = text.toLatin1();
    try {
        doc = cif::read_memory(bytes.constData(), size_t(bytes.size()), "fuzz");
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// The cell and symmetry items of a block, as written.
std::vector<std::string> cellAndSymmetry(cif::Block &block)
{
    std::vector<std::string> out;
    for (const char *tag : {"_cell_length_a", "_cell_length_b", "_cell_length_c", "_cell_angle_alpha", "_cell_angle_beta",
                            "_cell_angle_gamma", "_symmetry_space_group_name_H-M", "_space_group_name_H-M_alt",
                            "_symmetry_space_group_name_Hall", "_symmetry_equiv_pos_as_xyz", "_space_group_symop_operation_xyz"}) {
        out.push_back(tag);
        for (const std::string &value : block.find_values(tag))
            out.push_back(value);
    }
    return out;
}

QString latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

struct Site
{
    std::string label, type, x, y, z, occupancy;
    bool operator==(const Site &o) const
    {
        return label == o.label && type == o.type && x == o.x && y == o.y && z == o.z && occupancy == o.occupancy;
    }
};

// The atom-site loop's rows; false when the block's atom-site items are no such loop.
bool sitesOf(cif::Block &block, std::vector<Site> &sites)
{
    cif::Table table = block.find("_atom_site_", {"label", "type_symbol", "?fract_x", "?fract_y", "?fract_z", "?occupancy"});
    if (!table.ok() || !table.loop_item)
        return false;
    for (auto row : table) {
        auto at = [&row](int i) { return row.has(i) ? row[i] : std::string("(none)"); };
        sites.push_back({row[0], cif::as_string(row[1]), at(2), at(3), at(4), at(5)});
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const void *nul = std::memchr(bytes, 0, size);
    if (!nul)
        return 0;
    const size_t tableSize = size_t(static_cast<const char *>(nul) - bytes);
    const QString cifText = QString::fromLatin1(bytes + tableSize + 1, qsizetype(size - tableSize - 1));
    const OxidationTableRead table = parseOxidationTable(QString::fromLatin1(bytes, qsizetype(tableSize)));
    if (table.chargeNotNumber) // the dialog stops there and writes nothing
        return 0;
    const OxidationIndex index(table.entries);
    const CifRewrite rewrite = rewriteCifText(cifText, index);
    if (rewrite.outcome != CifRewrite::Outcome::Rewritten) {
        require(rewrite.text.isEmpty());
        return 0;
    }

    // The completion writes LF line ends only: a CR before a line's end, in a text field too, goes.
    QString lineEndsLf = cifText;
    lineEndsLf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (lineEndsLf.endsWith(QLatin1Char('\r')))
        lineEndsLf.chop(1);
    cif::Document before;
    if (!read(lineEndsLf, before))
        return 0;
    // The block to be completed: the first whose items name an atom-site label.
    size_t target = 0;
    while (target < before.blocks.size() && !before.blocks[target].find_value("_atom_site_label")
           && !before.blocks[target].find_loop_item("_atom_site_label"))
        ++target;
    std::vector<Site> expected;
    if (target == before.blocks.size() || !sitesOf(before.blocks[target], expected))
        return 0;

    cif::Document after;
    require(read(rewrite.text, after));
    require(after.blocks.size() == before.blocks.size());
    for (size_t b = 0; b < before.blocks.size(); ++b) {
        cif::Block &old = before.blocks[b];
        cif::Block &now = after.blocks[b];
        require(now.name == old.name);
        require(cellAndSymmetry(now) == cellAndSymmetry(old));
        std::vector<Site> oldSites, newSites;
        const bool hadSites = sitesOf(old, oldSites);
        require(sitesOf(now, newSites) == hadSites);
        if (b != target) {
            require(newSites == oldSites);
            continue;
        }
        // Kept: the sites whose label, or else type symbol, is a name in the table; typed as the table says.
        std::vector<Site> kept;
        for (Site site : oldSites) {
            OxidationEntry entry = index.entryForName(latin1(cif::as_string(site.label)).trimmed());
            if (entry.charge > noMatchAbove)
                entry = index.entryForName(latin1(site.type).trimmed());
            if (entry.charge > noMatchAbove)
                continue;
            site.type = entry.symbol.toLatin1().toStdString();
            kept.push_back(site);
        }
        require(newSites == kept);
        cif::Table types = now.find("_atom_type_", {"symbol", "oxidation_number"});
        require(types.ok());
        for (const Site &site : kept) {
            const std::string charge = realText(index.chargeForSymbol(latin1(site.type))).toStdString();
            bool found = false;
            for (auto row : types)
                found = found || (cif::as_string(row[0]) == site.type && row[1] == charge);
            require(found);
        }
    }
    return 0;
}
