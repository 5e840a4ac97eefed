// The workbook package: zip entries through libzip, the sheet list and links through Qt's XML streams.
#include "xlsx/XlsxPackage.h"

#include "system/Temporaries.h"
#include <QFileInfo>

#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

namespace xlsx {

// Reads and writes the zip package of a workbook and reports failures as database engine errors.
// Package reads entries on demand but holds written parts back until commit() hands them to libzip
// and closes the archive; without a commit they are dropped. A large part can go through
// DeflatedPart, which compresses on its own thread into a temporary file: finish() comes first,
// then writeDeflated(), and the file must last until commit(). workbook() follows relationship
// links from the package root to the sheets, and the XML helpers at the end support edits of
// existing parts.
com::ComError engineError(int number, const QString& name)
{
    QString text;
    switch (number) {
    case 3010:
        text = QStringLiteral("Table '|' already exists.");
        break;
    case 3011:
        text = QStringLiteral("The Microsoft Jet database engine could not find the object '|'. Make sure the "
                              "object exists and that you spell its name and the path name correctly.");
        break;
    case 3051:
        text = QStringLiteral("The Microsoft Jet database engine cannot open the file '|'. It is already opened "
                              "exclusively by another user, or you need permission to view its data.");
        break;
    case 3125:
        text = QStringLiteral("'|' is not a valid name. Make sure that it does not include invalid characters "
                              "or punctuation and that it is not too long.");
        break;
    case 3190:
        text = QStringLiteral("Too many fields defined.");
        break;
    case 3274:
        text = QStringLiteral("External table is not in the expected format.");
        break;
    case 3421:
        text = QStringLiteral("Data type conversion error.");
        break;
    default:
        // A number without a text here goes out with only its number and source.
        return com::ComError(number, QStringLiteral("DAO.Database"));
    }
    // The bar marks where the name goes; texts without one ignore the name.
    text.replace(QLatin1Char('|'), name);
    return com::ComError(number, QStringLiteral("DAO.Database"), text);
}

// Gives the first link of that type, or an empty text if there is none, so callers must test for
// that.
QString Workbook::partOf(const QString& type) const
{
    for (const auto& r : rels)
        if (r.type == type)
            return r.part;
    return {};
}

// State shared by the writing thread and the worker. The lock guards queue, ended, failed and
// systemError; the stream, the file, the sizes and the checksum are the worker's alone until it
// has been joined.
struct DeflatedPart::Impl {
    QTemporaryFile file;
    z_stream z{};
    std::thread worker;
    std::mutex lock;
    // Serves both directions, a chunk for the worker and room for the writer, hence notify_all
    // throughout.
    std::condition_variable changed;
    std::deque<QByteArray> queue; // at most a few chunks wait, so memory stays flat
    bool ended = false;
    bool failed = false;
    int systemError = 0; // the failed write's, for the report
    // Bytes before and after compression; a zip entry records both.
    quint64 plain = 0, packed = 0;
    // This call gives zlib's starting value for a running checksum.
    uLong crc = crc32(0, nullptr, 0);

    // Compresses one chunk (the last with `last`) and writes what comes out.
    bool deflateChunk(const QByteArray& chunk, bool last)
    {
        static constexpr int OUT = 256 * 1024;
        char out[OUT];
        // zlib's input pointer is not const, but deflate only reads through it.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.constData()));
        z.avail_in = uInt(chunk.size());
        int rc = Z_OK;
        // A full output buffer may mean that more is waiting, so the loop goes on until one comes
        // back partly empty. The last chunk goes on until the stream reports its end.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = OUT;
            rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            // Z_BUF_ERROR is let through on purpose: it only says that nothing was left to do, as
            // when the previous round filled the buffer exactly.
            if (rc == Z_STREAM_ERROR)
                return false;
            const qint64 n = OUT - z.avail_out;
            if (n && file.write(out, n) != n)
                return false;
            packed += quint64(n);
        } while (z.avail_out == 0 || (last && rc != Z_STREAM_END));
        return true;
    }

    void run()
    {
        for (;;) {
            QByteArray chunk;
            bool last = false;
            {
                std::unique_lock<std::mutex> l(lock);
                // The condition is tested again after each wake-up, so a stray one does no harm.
                changed.wait(l, [&] { return !queue.empty() || ended; });
                if (!queue.empty()) {
                    chunk = std::move(queue.front());
                    queue.pop_front();
                }
                // If the end comes after the queue has run dry, the chunk is empty and this pass
                // only closes the stream. With three chunks waiting at the end, the third is the
                // last.
                last = queue.empty() && ended;
            }
            // A writer may be waiting for the place just freed.
            changed.notify_all();
            // After a failure the thread still takes chunks and discards them, so a waiting writer
            // wakes and end() can join.
            if (!failed) {
                // The checksum covers the plain bytes, as the zip format asks, so it is taken
                // before compression.
                crc = crc32_z(crc, reinterpret_cast<const Bytef*>(chunk.constData()), size_t(chunk.size()));
                plain += quint64(chunk.size());
                // The file is read back by name through another handle, so the last pass must
                // flush what is still buffered.
                if (!deflateChunk(chunk, last) || (last && !file.flush())) {
                    const int error = errno; // this thread's, taken before anything else runs
                    std::lock_guard<std::mutex> l(lock);
                    failed = true;
                    systemError = error;
                }
            }
            if (last)
                return;
        }
    }

    // Ends the stream, once, and waits for the thread to write the rest.
    void end()
    {
        // finish() and the destructor both come here; the second call finds the thread already
        // joined.
        if (!worker.joinable())
            return;
        {
            // Set under the lock, so the worker cannot miss it between testing its condition and
            // going to sleep.
            std::lock_guard<std::mutex> l(lock);
            ended = true;
        }
        changed.notify_all();
        worker.join();
    }
};

DeflatedPart::DeflatedPart() : d(std::make_unique<Impl>())
{
    // raw deflate, as a zip entry holds it; the fastest level, as the rest of the package
    d->file.setFileTemplate(sys::temporaryTemplate(sys::temporaryFolder(), QStringLiteral("qvSheet")));
    // The file must be open first, since only then does it have its real name.
    if (!d->file.open() || deflateInit2(&d->z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw engineError(3051, d->file.fileName());
    // Unbuffered, so each write goes straight to writeData and no bytes linger in the device when
    // finish() runs.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // Started last, because the thread uses the file and the stream at once.
    d->worker = std::thread([this] { d->run(); });
}

DeflatedPart::~DeflatedPart()
{
    // The thread must be gone before the stream it works on is released.
    d->end();
    deflateEnd(&d->z);
}

// Queues the bytes and returns before they are compressed. A disk error therefore shows on a later
// write, as -1, or in finish().
qint64 DeflatedPart::writeData(const char* data, qint64 size)
{
    std::unique_lock<std::mutex> l(d->lock);
    // Holds the caller back while four chunks wait, which bounds the memory when compression is
    // slower than the writer; a failure lets it through.
    d->changed.wait(l, [&] { return d->queue.size() < 4 || d->failed; });
    if (d->failed || d->ended)
        return -1;
    // Copies the bytes, since the caller's buffer is only good for the length of this call.
    d->queue.emplace_back(data, size);
    l.unlock();
    d->changed.notify_all();
    return size;
}

void DeflatedPart::finish()
{
    d->end();
    // Read without the lock, as the join in end() has already made the worker's writes visible.
    if (d->failed)
        throw failure();
}

com::ComError DeflatedPart::failure() const
{
    int error = 0;
    {
        // A caller may ask after a failed write, while the worker is still running.
        std::lock_guard<std::mutex> l(d->lock);
        error = d->systemError;
    }
    const com::ComError e = com::fileError(error, QStringLiteral("DAO.Database"), d->file.fileName());
    // Only a full disk keeps its own message; other causes become the engine's "cannot open".
    return e.number() == com::ERR_DISK_FULL ? e : engineError(3051, d->file.fileName());
}

QString DeflatedPart::fileName() const
{
    return d->file.fileName();
}

// Like the packed size and the checksum below, final only after finish(): the worker updates them
// without a lock.
quint64 DeflatedPart::plainSize() const
{
    return d->plain;
}

quint64 DeflatedPart::packedSize() const
{
    return d->packed;
}

quint32 DeflatedPart::crc() const
{
    return quint32(d->crc);
}

namespace {

// A deflated part as libzip reads it: the compressed bytes with their sizes and checksum, so
// that the package takes them as they are instead of compressing them again.
struct DeflatedSource {
    QByteArray path;
    zip_uint64_t plainSize = 0, packedSize = 0;
    zip_uint32_t crc = 0;
    std::FILE* file = nullptr;
    // Keeps the latest failure until libzip asks for it with ZIP_SOURCE_ERROR.
    zip_error_t error{};
};

// libzip drives this by commands and passes the same state each time. Once the source exists
// libzip owns that state, and ZIP_SOURCE_FREE is where it is deleted.
zip_int64_t readDeflated(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* s = static_cast<DeflatedSource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        s->file = std::fopen(s->path.constData(), "rb");
        if (!s->file) {
            zip_error_set(&s->error, ZIP_ER_OPEN, errno);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        // A short count is normal at the end of the file, and 0 then tells libzip that there is no
        // more; only ferror makes it a failure.
        const size_t n = std::fread(data, 1, size_t(length), s->file);
        if (n < length && std::ferror(s->file)) {
            zip_error_set(&s->error, ZIP_ER_READ, errno);
            return -1;
        }
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        if (s->file)
            std::fclose(s->file);
        s->file = nullptr;
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = s->plainSize;
        st->comp_size = s->packedSize;
        st->crc = s->crc;
        // Tells libzip that the bytes are already deflated, so size, packed size and checksum must
        // describe this very stream.
        st->comp_method = ZIP_CM_DEFLATE;
        st->encryption_method = ZIP_EM_NONE;
        st->mtime = std::time(nullptr);
        // libzip regards only the fields flagged here.
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                    ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
        if (s->file)
            std::fclose(s->file);
        zip_error_fini(&s->error);
        delete s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The list has to end with -1.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

Package::Package(const QString& path, bool create) : path_(path)
{
    int error = 0;
    // Creating starts from an empty archive even if the file exists; otherwise the file must be
    // there already.
    zip_ = zip_open(QFile::encodeName(path).constData(), create ? ZIP_CREATE | ZIP_TRUNCATE : 0, &error);
    if (!zip_) {
        // Content that is no readable zip is a format error; the rest, such as a missing file or a
        // lack of rights, is reported with the path.
        if (error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS || error == ZIP_ER_READ)
            throw engineError(3274);
        throw engineError(3051, path);
    }
}

Package::~Package()
{
    // Closes without writing, so changes that were not committed leave the file as it was. After a
    // commit the pointer is null.
    if (zip_)
        zip_discard(zip_);
}

bool Package::has(const QString& entry) const
{
    return pending_.contains(entry) || pendingDeflated_.contains(entry) ||
           zip_name_locate(zip_, entry.toUtf8().constData(), ZIP_FL_ENC_UTF_8) >= 0;
}

QByteArray Package::read(const QString& entry) const
{
    // A part written but not yet committed is given back in its new form, not as the archive still
    // holds it.
    if (pending_.contains(entry))
        return pending_.value(entry);
    const QByteArray name = entry.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be known, since the buffer below is allocated from it.
    if (zip_stat(zip_, name.constData(), ZIP_FL_ENC_UTF_8, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw engineError(3274);
    zip_file_t* f = zip_fopen(zip_, name.constData(), ZIP_FL_ENC_UTF_8);
    if (!f)
        throw engineError(3274);
    // Left unfilled because the read overwrites all of it; a short read throws before anyone sees
    // the rest.
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_fread(f, data.data(), st.size);
    // Closed before the count is tested, so the throw leaves no entry open.
    zip_fclose(f);
    if (n != zip_int64_t(st.size))
        throw engineError(3274);
    return data;
}

// Replaces an earlier pending part of the same name; the disk is not touched before commit().
void Package::write(const QString& entry, QByteArray data)
{
    pending_.insert(entry, std::move(data));
}

// Copies the file name and the figures, not the data. The part must be finished by now, and must
// live until commit(), as its temporary file goes away with it.
void Package::writeDeflated(const QString& entry, const DeflatedPart& part)
{
    pendingDeflated_.insert(entry, {part.fileName(), part.plainSize(), part.packedSize(), part.crc()});
}

void Package::commit()
{
    // Once added, a source belongs to libzip; until then it is ours, so a failed add frees it
    // here. For a deflated part that also releases its state.
    auto add = [&](const QString& entry, zip_source_t* src, bool compress = true) {
        const zip_int64_t index =
            src ? zip_file_add(zip_, entry.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src)
                zip_source_free(src);
            throw engineError(3051, path_);
        }
        // The fastest deflate: sheets are long and repetitive, and the export waits for them.
        if (compress)
            zip_set_file_compression(zip_, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    };
    // In name order, so a new package opens with its content types.
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
        add(it.key(), zip_source_buffer(zip_, it.value().constData(), zip_uint64_t(it.value().size()), 0));
    for (auto it = pendingDeflated_.cbegin(); it != pendingDeflated_.cend(); ++it) {
        // On the heap, because libzip reads through it later, inside zip_close.
        auto* state = new DeflatedSource{QFile::encodeName(it->path), it->plainSize, it->packedSize, it->crc};
        zip_error_init(&state->error);
        zip_source_t* src = zip_source_function(zip_, readDeflated, state);
        // Without a source nobody else will free the state. The null then makes add throw.
        if (!src) {
            zip_error_fini(&state->error);
            delete state;
        }
        // No compression is set, so the deflated bytes go in as they are.
        add(it.key(), src, false);
    }
    // The archive is written only here. If that fails, zip_ stays set and the destructor discards
    // it.
    if (zip_close(zip_) != 0) {
        // A full disk is said as such; any other failure to write the package as the engine says it.
        zip_error_t* error = zip_get_error(zip_);
        // Only a system error carries an errno value; other kinds count as 0.
        const int system = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
        const com::ComError e = com::fileError(system, QStringLiteral("DAO.Database"), path_);
        throw e.number() == com::ERR_DISK_FULL ? e : engineError(3051, path_);
    }
    // zip_close has released the handle, so the destructor must not touch it again.
    zip_ = nullptr;
    // Cleared only now: the buffer sources point into these byte arrays and do not copy them.
    pending_.clear();
    pendingDeflated_.clear();
}

namespace {

QList<Relationship> readRelationships(const Package& pkg, const QString& sourcePart, const QString& relsPart)
{
    QList<Relationship> rels;
    // A part without links has no such entry, which is no error.
    if (!pkg.has(relsPart))
        return rels;
    QXmlStreamReader xml(pkg.read(relsPart));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
            continue;
        const auto a = xml.attributes();
        // External targets lie outside the package, so they name no part.
        if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        rels.append({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                     resolveTarget(sourcePart, a.value(QLatin1String("Target")).toString())});
    }
    // A malformed document also ends the loop, so this test tells it from a complete one.
    if (xml.hasError())
        throw engineError(3274);
    return rels;
}

} // namespace

Workbook Package::workbook() const
{
    Workbook wb;
    // The root links have no source part, so their targets count from the top of the package.
    for (const auto& r : readRelationships(*this, QString(), QStringLiteral("_rels/.rels")))
        if (r.type == REL_OFFICE_DOCUMENT)
            wb.part = r.part;
    if (wb.part.isEmpty() || !has(wb.part))
        throw engineError(3274);
    wb.relsPart = relsPartOf(wb.part);
    wb.rels = readRelationships(*this, wb.part, wb.relsPart);

    QXmlStreamReader xml(read(wb.part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
            const auto a = xml.attributes();
            SheetRef s;
            s.name = a.value(QLatin1String("name")).toString();
            s.sheetId = a.value(QLatin1String("sheetId")).toInt();
            // Looked up by namespace, so it does not matter which prefix the document uses.
            s.relId = a.value(DOCREL_NS, QLatin1String("id")).toString();
            // A sheet whose link is not found stays in the list with an empty part.
            for (const auto& r : wb.rels)
                if (r.id == s.relId)
                    s.part = r.part;
            wb.sheets.append(s);
        }
    }
    if (xml.hasError())
        throw engineError(3274);
    return wb;
}

// Copies the document token by token and lets addChildren write just before the end tag of the
// first element whose local name is parent. The element must exist, or the call throws 3274.
QByteArray appendToElement(const QByteArray& xml, const QString& parent,
                           const std::function<void(QXmlStreamWriter&, const QString& prefix)>& addChildren,
                           const std::function<void(QXmlStreamAttributes&)>& editAttributes)
{
    QXmlStreamReader in(xml);
    in.setNamespaceProcessing(false); // names, prefixes and declarations pass through unchanged
    QByteArray out;
    QXmlStreamWriter w(&out);
    int depth = 0;
    // -1 until the parent is found; after that a later or nested element of the same name is not
    // taken.
    int parentDepth = -1;
    bool done = false;
    QString prefix;
    while (!in.atEnd()) {
        switch (in.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (in.isStandaloneDocument())
                w.writeStartDocument(in.documentVersion().toString(), true);
            else
                w.writeStartDocument(in.documentVersion().isEmpty() ? QStringLiteral("1.0")
                                                                    : in.documentVersion().toString());
            break;
        case QXmlStreamReader::StartElement: {
            ++depth;
            w.writeStartElement(in.qualifiedName().toString());
            QXmlStreamAttributes attrs = in.attributes();
            // With namespaces off the name still carries its prefix, so "x:sheets" is cut to
            // "sheets" for the comparison.
            const QString local = in.qualifiedName().toString().section(QLatin1Char(':'), -1);
            if (!done && parentDepth < 0 && local == parent) {
                parentDepth = depth;
                prefix = in.prefix().toString();
                // Edits the copy before it is written, since the writer cannot change attributes
                // afterwards.
                if (editAttributes)
                    editAttributes(attrs);
            }
            for (const auto& a : attrs)
                w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        }
        case QXmlStreamReader::EndElement:
            // Tested before depth drops, so the end tag has the depth of its start tag: with
            // sheets at 2, each sheet goes to 3 and back, and only the end of sheets matches.
            if (depth == parentDepth && !done) {
                addChildren(w, prefix);
                done = true;
            }
            --depth;
            w.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (in.isCDATA())
                w.writeCDATA(in.text().toString());
            else
                w.writeCharacters(in.text().toString());
            break;
        case QXmlStreamReader::Comment:
            w.writeComment(in.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            w.writeProcessingInstruction(in.processingInstructionTarget().toString(),
                                         in.processingInstructionData().toString());
            break;
        case QXmlStreamReader::DTD:
            w.writeDTD(in.text().toString());
            break;
        case QXmlStreamReader::EntityReference:
            w.writeEntityReference(in.name().toString());
            break;
        default:
            break;
        }
    }
    // Thrown before anything is returned, so a caller never gets half a document.
    if (in.hasError() || !done)
        throw engineError(3274);
    w.writeEndDocument();
    return out;
}

// Looks only at the root element's declarations. An empty but non-null text means the default
// namespace and a null one that the namespace is not declared there, so callers must test isNull,
// not isEmpty.
QString prefixOf(const QByteArray& xml, const QString& namespaceUri)
{
    QXmlStreamReader in(xml);
    while (!in.atEnd()) {
        if (in.readNext() == QXmlStreamReader::StartElement) {
            for (const auto& d : in.namespaceDeclarations())
                if (d.namespaceUri() == namespaceUri)
                    return d.prefix().isNull() ? QStringLiteral("") : d.prefix().toString();
            return QString();
        }
    }
    return QString();
}

// From "xl/workbook.xml", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml" and
// "../docProps/app.xml" becomes "docProps/app.xml".
QString resolveTarget(const QString& sourcePart, const QString& target)
{
    // Such a target counts from the package root; entry names carry no leading slash.
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = sourcePart.split(QLatin1Char('/'));
    // An empty source splits into one empty piece, so this works for the root too.
    parts.removeLast(); // the source's own name
    for (const auto& piece : target.split(QLatin1Char('/'))) {
        if (piece == QLatin1String("..")) {
            // A step above the root is ignored.
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (piece != QLatin1String(".") && !piece.isEmpty())
            parts.append(piece);
    }
    return parts.join(QLatin1Char('/'));
}

QString relsPartOf(const QString& part)
{
    // Without a slash this is -1, so the folder part is empty: "" gives "_rels/.rels", and
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

} // namespace xlsx
