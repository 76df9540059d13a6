#!/usr/bin/env python3
"""Generates the table families and the template database from tables.py.

  generate_tables.py cpp OUTDIR               the Trsd/Trs/Tdci/Tdc families
  generate_tables.py outputs                  the names of the files cpp writes
  generate_tables.py db OUTFILE ROWS.sql...   the template database (SQLite)
  generate_tables.py schema                   print the schema
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tables as T  # noqa: E402

REQUIRED_DB_VERSION = 3

SQL_TYPES = {
    "int": "INTEGER",
    "float": "DOUBLE",
    # Date-times are stored as 'yyyy-mm-dd hh:mm:ss' texts.
    "date": "TIMESTAMP",
    # The program's file database compares text without regard to case.
    "text": "VARCHAR(255) COLLATE NOCASE",
    "memo": "TEXT COLLATE NOCASE",
    # A Boolean is the text 'True' or 'False' and must never be NULL.
    "bool": "VARCHAR(5) COLLATE NOCASE NOT NULL",
}


def schema_statements():
    out = []
    for t in T.TABLES:
        cols = []
        for i, c in enumerate(t.cols):
            if t.family and i == 0:
                cols.append(f"{c.name} INTEGER NOT NULL PRIMARY KEY")
            else:
                cols.append(f"{c.name} {SQL_TYPES[c.kind]}")
        if not t.family:
            cols.append("PRIMARY KEY (" + ", ".join(T.DTG_KEYS[t.name]) + ")")
        out.append(f"CREATE TABLE {t.name} (\n  " + ",\n  ".join(cols) + "\n)")
    # Discharge days belong to their water-model file: deleting the file row removes
    # them, whichever way the row is deleted.
    out.append(
        "CREATE TRIGGER WATERMODELFILES_DELETE_DISCHARGE AFTER DELETE ON WATERMODELFILES\n"
        "BEGIN\n"
        "  DELETE FROM WATERMODELDISCHARGE WHERE WATERMODELFILESID = OLD.WATERMODELFILESID;\n"
        "END")
    # The rows of a project tree belong to their parent: a project's assessments, an
    # assessment's applications, mitigation and exposure periods, an application's target
    # applications. Deleting the parent deletes them (the projects window says so).
    for parent, key, children in (
            ("PROJECTS", "PROJECTID", ("ASSESSMENTS",)),
            ("ASSESSMENTS", "ASSESSMENTID", ("APPLICATIONS", "MITIGATION", "TWA")),
            ("APPLICATIONS", "APPLICATIONID", ("TARGETAPPLICATIONS",))):
        deletes = "".join(f"  DELETE FROM {child} WHERE {key} = OLD.{key};\n"
                          for child in children)
        out.append(f"CREATE TRIGGER {parent}_DELETE_DETAILS AFTER DELETE ON {parent}\n"
                   f"BEGIN\n{deletes}END")
    out.append("CREATE TABLE SYSTABLES (TABLENAME VARCHAR(31) NOT NULL PRIMARY KEY, "
               "HIGHESTID INTEGER)")
    out.append("CREATE TABLE SYSDBINFO (DBVERSION INTEGER)")
    return out


def counter_statements():
    """Id counters start at the highest shipped id, so new rows never collide."""
    out = []
    for t in T.family_tables():
        k = t.cols[0].name
        out.append(f"INSERT INTO SYSTABLES (TABLENAME, HIGHESTID) "
                   f"SELECT '{t.name}', COALESCE(MAX({k}), -1) FROM {t.name}")
    out.append(f"INSERT INTO SYSDBINFO (DBVERSION) VALUES ({REQUIRED_DB_VERSION})")
    return out


def build_db(path, row_files):
    tmp = path + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    con = sqlite3.connect(tmp)
    try:
        for s in schema_statements():
            con.execute(s)
        for f in row_files:
            with open(f, encoding="utf-8") as fh:
                con.executescript(fh.read())
        for s in counter_statements():
            con.execute(s)
        con.commit()
    finally:
        con.close()
    os.replace(tmp, path)


def main(argv):
    if len(argv) >= 2 and argv[1] == "schema":
        print(";\n".join(schema_statements()) + ";")
        return 0
    if len(argv) >= 3 and argv[1] == "db":
        build_db(argv[2], argv[3:])
        return 0
    if len(argv) == 2 and argv[1] == "outputs":
        import generate_cpp
        print(";".join(generate_cpp.outputs()), end="")
        return 0
    if len(argv) == 3 and argv[1] == "cpp":
        import generate_cpp
        generate_cpp.write_all(argv[2])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
