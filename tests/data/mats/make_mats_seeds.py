#!/usr/bin/env python3
"""Writes the small "Mats.dat" seeds of the mats_database fuzz corpus (fuzz/corpus/mats_database)."""
import os
import sqlite3
import sys

SCHEMA = ("CREATE TABLE mats(mat_id INTEGER PRIMARY KEY, name TEXT);"
          "CREATE TABLE mat_sz(mat_id INTEGER, sz TEXT, w REAL, h REAL, v TEXT);")

SEEDS = {
    "classic.dat": SCHEMA +
    "INSERT INTO mats VALUES(1,'Classic'),(2,'Mini');"
    "INSERT INTO mat_sz VALUES(1,'12x12',12,12,'std'),(1,'12x24',12,24,'std long'),"
    "(1,'8x8',8,8,'mini'),(2,'4x4',4,4,'x_y');",
    "odd_rows.dat": SCHEMA +
    "INSERT INTO mats VALUES(1,'Classic'),(2,'Classic');"
    "INSERT INTO mat_sz VALUES(1,NULL,5,5,'std'),(1,'zero',0,5,'std'),(1,'neg',5,-1,NULL),"
    "(1,x'4142ff',6,6,'std'),(1,'big',1e308,1e308,'std'),(1,'" + "n" * 300 + "',7,7,'std');",
    "view_loop.dat":
    "CREATE TABLE mats(mat_id INTEGER PRIMARY KEY, name TEXT);"
    "INSERT INTO mats VALUES(1,'Classic');"
    "CREATE VIEW mat_sz AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c) "
    "SELECT 1 AS mat_id,'x' AS sz,1.0 AS w,1.0 AS h,'std' AS v FROM c WHERE n<0;",
    "indexed.dat": SCHEMA +
    "CREATE INDEX mats_name ON mats(name);CREATE INDEX sz_mat ON mat_sz(mat_id);"
    "INSERT INTO mats VALUES(7,'Classic');INSERT INTO mat_sz VALUES(7,'12x12',12,12,'std');",
    "no_tables.dat": "CREATE TABLE other(a);",
}


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for name, sql in SEEDS.items():
        path = os.path.join(folder, name)
        if os.path.exists(path):
            os.remove(path)
        db = sqlite3.connect(path)
        db.execute("PRAGMA page_size = 512")
        db.executescript(sql)
        db.commit()
        db.close()
    with open(os.path.join(folder, "garbage.dat"), "wb") as out:
        out.write(b"SQLite format 3\0" + b"\xff" * 84)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "fuzz/corpus/mats_database")
