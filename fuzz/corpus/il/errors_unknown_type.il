<?xml version="1.0"?><program><var pos="1:5"><ident text="t" pos="1:6"/><type text="TNoSuchType" pos="1:19"/></var><compoundstmt pos="2:1"/><types/></program>
