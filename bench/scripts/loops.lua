-- Nested integer loops with arithmetic in the body.
local s = 0
for i = 1, 7000 do
  for j = 1, 7000 do
    s = (s + i * j) % 1000003
  end
end
print(s)
